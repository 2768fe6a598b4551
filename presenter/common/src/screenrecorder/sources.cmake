# Screen recording through the outside recorder: its command lines, log and
# WAV readers, and the asynchronous start and stop of one recording.
set(screenrecorder_include ${CMAKE_CURRENT_LIST_DIR}/../../include/presenter)
list(APPEND PRESENTER_COMMON_SOURCES
  ${screenrecorder_include}/ScreenRecorderCommands.h
  ${screenrecorder_include}/ScreenRecording.h
  ${CMAKE_CURRENT_LIST_DIR}/ScreenRecorderCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScreenRecording.cpp)
