# Capture: the road from the command to the file on the virtual camera.
set(app_capture_tests ${CMAKE_CURRENT_LIST_DIR})
suite_add_gtest(presenter_capture_window_tests QT_APP TIMEOUT 600
  SOURCES ${app_capture_tests}/test_main_window_capture.cpp
  LIBS presenter_testsupport presenter_app player capture pictor_resources suite_resources Qt5::Test)

suite_add_gtest(presenter_capture_screen_tests QT_APP XVFB TIMEOUT 300
  SOURCES ${app_capture_tests}/test_capture_screen.cpp
  LIBS presenter_testsupport presenter_app player pictor_resources suite_resources Qt5::Test)
