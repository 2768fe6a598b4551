# Views: the zoomable pane view, its tip, the second-camera, info and shutter windows.
set(views_dir ${CMAKE_CURRENT_LIST_DIR})
set(views_include ${CMAKE_CURRENT_LIST_DIR}/../../include/pictor)
list(APPEND PRESENTER_APP_SOURCES
  ${views_include}/ViewHost.h
  ${views_include}/ZoomTipDialog.h
  ${views_include}/QMyView.h
  ${views_dir}/ViewHost.cpp
  ${views_dir}/ZoomTipDialog.cpp
  ${views_dir}/QMyView.cpp
  ${views_dir}/ZoomRules.cpp)
# The second-camera window holds the player's widget renderer.
cmake_language(DEFER CALL target_link_libraries presenter_app PUBLIC player)
list(APPEND PRESENTER_APP_SOURCES
  ${views_include}/CameraWindows.h
  ${views_include}/QSecCameraDialog.h
  ${views_include}/QInfoBox.h
  ${views_include}/QShutterWin.h
  ${views_dir}/CameraWindowRules.cpp
  ${views_dir}/QSecCameraDialog.cpp
  ${views_dir}/QInfoBox.cpp
  ${views_dir}/QShutterWin.cpp)
