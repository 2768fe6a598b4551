# The camera panel's commands: their rules, the window over a recording fake
# camera, and the window over the virtual camera's controls.
set(camera_tests ${CMAKE_CURRENT_LIST_DIR})
suite_add_gtest(presenter_camera_tests QT_APP
  SOURCES ${camera_tests}/test_main_window_camera.cpp
  LIBS presenter_testsupport presenter_app player capture pictor_resources suite_resources Qt5::Test)
