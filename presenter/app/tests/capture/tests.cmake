# Capture: the road from the command to the file on the virtual camera.
set(app_capture_tests ${CMAKE_CURRENT_LIST_DIR})
suite_add_gtest(presenter_capture_window_tests QT_APP TIMEOUT 600
  SOURCES ${app_capture_tests}/test_main_window_capture.cpp
  LIBS presenter_testsupport presenter_app player capture pictor_resources suite_resources Qt5::Test)

suite_add_gtest(presenter_capture_screen_tests QT_APP XVFB TIMEOUT 300
  SOURCES ${app_capture_tests}/test_capture_screen.cpp
  LIBS presenter_testsupport presenter_app player pictor_resources suite_resources Qt5::Test)

# The plain part of a scan-mode capture: a table test without a window.
suite_add_gtest(presenter_scan_capture_tests QT_APP
  SOURCES ${app_capture_tests}/test_scan_capture.cpp
  LIBS presenter_app Qt5::Gui)
