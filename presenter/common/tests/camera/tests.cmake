# Rules of the camera scenes and commands: camera choice, format lists and
# the per-model table, capture names, colour modes and deskew, the camera
# settings' writes. One program with the other plain rule tests
# (presenter_rules_tests, see shell/tests.cmake).
list(APPEND PRESENTER_RULES_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/test_live_scene_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_camera_settings_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_capture_rules.cpp)
