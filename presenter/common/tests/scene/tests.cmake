# Annotating scene tests: synthetic mouse events on scenes, offscreen.
set(scene_tests ${CMAKE_CURRENT_LIST_DIR})
suite_add_gtest(presenter_scene_tests QT_APP
  SOURCES
    ${scene_tests}/../items/ItemsTestSupport.cpp
    ${scene_tests}/FakeSceneHost.cpp
    ${scene_tests}/test_scene_tools.cpp
    ${scene_tests}/test_scene_area.cpp
    ${scene_tests}/test_scene_erase.cpp
    ${scene_tests}/test_scene_apply.cpp
    ${scene_tests}/test_scene_input.cpp
    ${scene_tests}/test_scene_picture.cpp
    ${scene_tests}/test_scene_variants.cpp
    ${scene_tests}/test_two_sided_guidance.cpp
    ${scene_tests}/test_drawing_tool.cpp
  LIBS presenter_common pictor_resources Qt5::Widgets Qt5::Test)
# These define file-local names that other sources of the program define too.
suite_unity_build(presenter_scene_tests SKIP
  ${CMAKE_CURRENT_LIST_DIR}/test_scene_area.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_scene_apply.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_scene_input.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_two_sided_guidance.cpp)
target_include_directories(presenter_scene_tests PRIVATE ${scene_tests}/../items)
