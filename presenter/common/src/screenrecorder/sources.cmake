# Screen recording through the outside recorder: its command lines, log and
# WAV readers, the asynchronous start and stop of one recording, and the check
# that a video file is whole (libavformat and libavcodec, as the recording area).
set(screenrecorder_include ${CMAKE_CURRENT_LIST_DIR}/../../include/presenter)
list(APPEND PRESENTER_COMMON_SOURCES
  ${screenrecorder_include}/ScreenRecorderCommands.h
  ${screenrecorder_include}/ScreenRecording.h
  ${screenrecorder_include}/VideoFileCheck.h
  ${CMAKE_CURRENT_LIST_DIR}/ScreenRecorderCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScreenRecording.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VideoFileCheck.cpp)
