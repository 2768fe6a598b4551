# The main window's folder dock and options dialog.
suite_add_gtest(presenter_docks_app_tests QT_APP
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_main_window_docks.cpp
  LIBS presenter_testsupport presenter_app pictor_resources Qt5::Test)
