# Annotation items: shapes with resize handles and eraser masks, arrows, texts.
set(items_dir ${CMAKE_CURRENT_LIST_DIR})
set(items_include ${CMAKE_CURRENT_LIST_DIR}/../../include/presenter)
list(APPEND PRESENTER_COMMON_SOURCES
  ${items_include}/ItemGeometry.h
  ${items_include}/EResizeFocus.h
  ${items_include}/EObject.h
  ${items_include}/DiagramItem.h
  ${items_include}/Arrow.h
  ${items_include}/DiagramTextItem.h
  ${items_include}/AnnotationRules.h
  ${items_include}/AnnotationCommands.h
  ${items_dir}/BitmapOps.h
  ${items_dir}/BitmapOps.cpp
  ${items_dir}/ItemGeometry.cpp
  ${items_dir}/EResizeFocus.cpp
  ${items_dir}/EObject.cpp
  ${items_dir}/EObjectBitmaps.cpp
  ${items_dir}/DiagramItem.cpp
  ${items_dir}/Arrow.cpp
  ${items_dir}/DiagramTextItem.cpp
  ${items_dir}/AnnotationRules.cpp
  ${items_dir}/AnnotationCommands.cpp)
