# Image list: the thumbnail dock, its thumbnails, the refresh thread and the
# after-capture worker, with the rules they follow.
set(imagelist_dir ${CMAKE_CURRENT_LIST_DIR})
set(imagelist_include ${CMAKE_CURRENT_LIST_DIR}/../../include/presenter)
list(APPEND PRESENTER_COMMON_SOURCES
  ${imagelist_include}/ImageListRules.h
  ${imagelist_include}/ImageListHost.h
  ${imagelist_include}/ThumbnailItems.h
  ${imagelist_include}/ImageThumbnail.h
  ${imagelist_include}/ImageListWin.h
  ${imagelist_include}/UpdateImageListThread.h
  ${imagelist_include}/AutoProcessThread.h
  ${imagelist_include}/CameraReadFrameThread.h
  ${imagelist_include}/CaptureLeftovers.h
  ${imagelist_include}/ThumbnailLanding.h
  ${imagelist_dir}/ImageListRules.cpp
  ${imagelist_dir}/ImageListHost.cpp
  ${imagelist_dir}/ThumbnailItems.cpp
  ${imagelist_dir}/ImageThumbnail.cpp
  ${imagelist_dir}/ImageListWin.cpp
  ${imagelist_dir}/UpdateImageListThread.cpp
  ${imagelist_dir}/AutoProcessThread.cpp
  ${imagelist_dir}/CameraReadFrameThread.cpp
  ${imagelist_dir}/CaptureLeftovers.cpp
  ${imagelist_dir}/ThumbnailLanding.cpp)
list(APPEND PRESENTER_COMMON_LIBS PUBLIC picturewriter)
