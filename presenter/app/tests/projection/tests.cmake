# Projection: bar placement rules; the window's floating bars and drawing layer.
set(projection_tests ${CMAKE_CURRENT_LIST_DIR})
suite_add_gtest(presenter_projection_tests QT_APP
  SOURCES ${projection_tests}/test_bar_placement.cpp ${projection_tests}/test_main_window_projection.cpp
  LIBS presenter_testsupport presenter_app pictor_resources suite_resources Qt5::Test)
