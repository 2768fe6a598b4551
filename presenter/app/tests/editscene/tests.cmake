# Edit pane scene tests: pictures, tools, the camera pump on the virtual camera.
set(editscene_tests ${CMAKE_CURRENT_LIST_DIR})
suite_add_gtest(presenter_edit_scene_tests QT_APP TIMEOUT 300
  SOURCES
    ${editscene_tests}/../../../common/tests/items/ItemsTestSupport.cpp
    ${editscene_tests}/FakeEditHost.h
    ${editscene_tests}/test_edit_scene.cpp
    ${editscene_tests}/test_edit_scene_camera.cpp
  LIBS presenter_testsupport presenter_app capture pictor_resources suite_resources Qt5::Test)
target_include_directories(presenter_edit_scene_tests PRIVATE
  ${editscene_tests} ${editscene_tests}/../scene ${editscene_tests}/../../../common/tests/items)
