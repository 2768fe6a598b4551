# The compare commands on the virtual cameras.
set(compare_tests ${CMAKE_CURRENT_LIST_DIR})
suite_add_gtest(presenter_compare_tests QT_APP TIMEOUT 300
  SOURCES ${compare_tests}/test_main_window_compare.cpp
  LIBS presenter_testsupport presenter_app capture pictor_resources suite_resources Qt5::Test)
