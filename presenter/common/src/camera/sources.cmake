# Rules of the live camera scenes and their commands: camera choice, format
# lists and the per-model table, capture names and colour modes, the camera
# settings' writes.
set(camera_dir ${CMAKE_CURRENT_LIST_DIR})
set(camera_include ${CMAKE_CURRENT_LIST_DIR}/../../include/presenter)
list(APPEND PRESENTER_COMMON_SOURCES
  ${camera_include}/LiveSceneRules.h
  ${camera_include}/CaptureRules.h
  ${camera_include}/CameraSettingsRules.h
  ${camera_dir}/LiveSceneRules.cpp
  ${camera_dir}/CaptureRules.cpp
  ${camera_dir}/CameraSettingsRules.cpp)
list(APPEND PRESENTER_COMMON_LIBS PRIVATE ${OpenCV_LIBS})
