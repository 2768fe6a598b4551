# Live scene tests: the scene on the virtual camera, the window on a display.
set(scene_tests ${CMAKE_CURRENT_LIST_DIR})
suite_add_gtest(presenter_scene_camera_tests QT_APP TIMEOUT 600
  SOURCES ${scene_tests}/FakeSceneHost.h ${scene_tests}/test_diagram_scene.cpp
  LIBS presenter_testsupport presenter_app player capture pictor_resources suite_resources Qt5::Test)
target_include_directories(presenter_scene_camera_tests PRIVATE ${scene_tests})

suite_add_gtest(presenter_scene_screen_tests QT_APP XVFB TIMEOUT 300
  SOURCES ${scene_tests}/test_scene_screen.cpp
  LIBS presenter_testsupport presenter_app player pictor_resources suite_resources Qt5::Test)
