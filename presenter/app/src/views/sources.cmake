# Views: the zoomable pane view, its tip, the second-camera, info and shutter windows.
set(views_dir ${CMAKE_CURRENT_LIST_DIR})
set(views_include ${CMAKE_CURRENT_LIST_DIR}/../../include/pictor)
list(APPEND PRESENTER_APP_SOURCES
  ${views_include}/ViewHost.h
  ${views_include}/ZoomTipDialog.h
  ${views_include}/QMyView.h
  ${views_dir}/ViewHost.cpp
  ${views_dir}/ZoomTipDialog.cpp
  ${views_dir}/QMyView.cpp)
# The second-camera window holds the player's widget renderer.
cmake_language(DEFER CALL target_link_libraries presenter_app PUBLIC player)
list(APPEND PRESENTER_APP_SOURCES
  ${views_include}/QSecCameraDialog.h
  ${views_dir}/QSecCameraDialog.cpp
  ${views_dir}/CameraWindowFrame.h
  ${views_dir}/CameraWindowFrame.cpp)
# A renderer-less second-camera window that nothing opens.
list(APPEND PRESENTER_APP_SOURCES
  ${views_include}/SecCameraVideoDialog.h
  ${views_dir}/SecCameraVideoDialog.cpp)
list(APPEND PRESENTER_APP_SOURCES
  ${views_include}/MainWindowViews.h
  ${views_dir}/MainWindowViews.cpp)
