# Projection: the floating bars of the projection modes and the drawing layer.
set(projection_dir ${CMAKE_CURRENT_LIST_DIR})
set(projection_include ${CMAKE_CURRENT_LIST_DIR}/../../include/pictor)
list(APPEND PRESENTER_APP_SOURCES
  ${projection_include}/BarPlacement.h
  ${projection_dir}/BarPlacement.cpp
  ${projection_include}/LayerBackdrop.h
  ${projection_dir}/LayerBackdrop.cpp
  ${projection_dir}/MainWindowProjection.cpp)
