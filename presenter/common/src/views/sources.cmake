# Rules of the views and view commands (zoom, quarter turns, cut, compare
# window, camera windows) and the shutter and information windows.
set(views_dir ${CMAKE_CURRENT_LIST_DIR})
set(views_include ${CMAKE_CURRENT_LIST_DIR}/../../include/presenter)
list(APPEND PRESENTER_COMMON_SOURCES
  ${views_include}/ZoomRules.h
  ${views_include}/ViewCommandRules.h
  ${views_include}/CompareRules.h
  ${views_include}/CameraWindows.h
  ${views_include}/QShutterWin.h
  ${views_include}/QInfoBox.h
  ${views_dir}/ZoomRules.cpp
  ${views_dir}/ViewCommandRules.cpp
  ${views_dir}/CompareRules.cpp
  ${views_dir}/CameraWindowRules.cpp
  ${views_dir}/QShutterWin.cpp
  ${views_dir}/QInfoBox.cpp)
