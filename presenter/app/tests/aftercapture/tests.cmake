# Pictor's after-capture commands reached the way the image-list worker calls them.
set(app_aftercapture_tests ${CMAKE_CURRENT_LIST_DIR})
suite_add_gtest(presenter_aftercapture_window_tests QT_APP
  SOURCES ${app_aftercapture_tests}/test_main_window_after_capture.cpp
  LIBS presenter_testsupport presenter_app pictor_resources Qt5::Test)
