# After-capture processing: deskew, frame removal and background cleaning.
set(aftercapture_dir ${CMAKE_CURRENT_LIST_DIR})
set(aftercapture_include ${CMAKE_CURRENT_LIST_DIR}/../../include/presenter)
list(APPEND PRESENTER_COMMON_SOURCES
  ${aftercapture_include}/AfterCapture.h
  ${aftercapture_dir}/AfterCapture.cpp)
list(APPEND PRESENTER_COMMON_LIBS PUBLIC imageproc)
