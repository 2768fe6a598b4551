# Annotating scene: drawing tools, area rectangle and mouse handling shared by
# the camera scenes; the window is reached through SceneHost. The tool
# buttons' choice (DrawingTool), the page-area steps and the two-sided scan
# guidance of the camera scenes.
set(scene_dir ${CMAKE_CURRENT_LIST_DIR})
set(scene_include ${CMAKE_CURRENT_LIST_DIR}/../../include/presenter)
list(APPEND PRESENTER_COMMON_SOURCES
  ${scene_include}/SceneHost.h
  ${scene_include}/AnnotatingScene.h
  ${scene_include}/DrawingTool.h
  ${scene_include}/ScenePageArea.h
  ${scene_include}/TwoSidedGuidance.h
  ${scene_dir}/SceneHost.cpp
  ${scene_dir}/AnnotatingScene.cpp
  ${scene_dir}/AnnotatingSceneApply.cpp
  ${scene_dir}/AnnotatingSceneMouse.cpp
  ${scene_dir}/DrawingTool.cpp
  ${scene_dir}/ScenePageArea.cpp
  ${scene_dir}/TwoSidedGuidance.cpp)
