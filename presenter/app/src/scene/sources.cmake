# The live scenes: cameras and players, work modes, pictures, compare panes,
# page area; the main window's scenes and views.
set(scene_dir ${CMAKE_CURRENT_LIST_DIR})
set(scene_include ${CMAKE_CURRENT_LIST_DIR}/../../include/pictor)
list(APPEND PRESENTER_APP_SOURCES
  ${scene_include}/PageAreaScene.h
  ${scene_dir}/PageAreaScene.cpp
  ${scene_include}/DiagramScene.h
  ${scene_include}/LiveSceneHost.h
  ${scene_include}/ScenePlaceholder.h
  ${scene_include}/ScenePicture.h
  ${scene_dir}/DiagramScene.cpp
  ${scene_dir}/DiagramSceneCameras.cpp
  ${scene_dir}/DiagramSceneModes.cpp
  ${scene_dir}/ScenePlaceholder.cpp
  ${scene_dir}/ScenePicture.cpp
  ${scene_dir}/MainWindowScenes.cpp
  ${scene_dir}/MainWindowSecondCamera.cpp)
list(APPEND PRESENTER_APP_SOURCES
  ${scene_include}/DiagramScene2.h
  ${scene_include}/EditSceneHost.h
  ${scene_dir}/DiagramScene2.cpp
  ${scene_dir}/DiagramScene2Cameras.cpp
  ${scene_dir}/DiagramScene2Modes.cpp)
