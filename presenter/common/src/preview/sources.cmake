# Picture preview: one picture as a scene's background, wheel zoom view.
set(preview_dir ${CMAKE_CURRENT_LIST_DIR})
set(preview_include ${CMAKE_CURRENT_LIST_DIR}/../../include/presenter)
list(APPEND PRESENTER_COMMON_SOURCES
  ${preview_include}/QMutilPdfImageScene.h
  ${preview_include}/QImageScene.h
  ${preview_include}/QImageView.h
  ${preview_dir}/PicturePreview.cpp)
