# The camera panel's commands: picture settings, resolution lists, freeze,
# picture-in-picture, camera swap, property pages and the timed-scan bar.
set(camera_dir ${CMAKE_CURRENT_LIST_DIR})
set(camera_include ${CMAKE_CURRENT_LIST_DIR}/../../include/pictor)
list(APPEND PRESENTER_APP_SOURCES
  ${camera_dir}/MainWindowCamera.cpp
  ${camera_dir}/MainWindowCameraCommands.cpp)
