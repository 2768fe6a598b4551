# The docked image list of Pictor's window.
set(app_imagelist_dir ${CMAKE_CURRENT_LIST_DIR})
list(APPEND PRESENTER_APP_SOURCES
  ${app_imagelist_dir}/../../include/pictor/PictorImageListHost.h
  ${app_imagelist_dir}/PictorImageListHost.cpp
  ${app_imagelist_dir}/MainWindowImageList.cpp)
