# Screen recording: the area chooser, the blinking frame and the main window's
# start and stop of a recording through the outside recorder.
set(screenrecord_dir ${CMAKE_CURRENT_LIST_DIR})
set(screenrecord_include ${CMAKE_CURRENT_LIST_DIR}/../../include/pictor)
list(APPEND PRESENTER_APP_SOURCES
  ${screenrecord_include}/RecordAreaBox.h
  ${screenrecord_include}/RecordAreaRules.h
  ${screenrecord_include}/RecordSelectDialog.h
  ${screenrecord_dir}/RecordAreaBox.cpp
  ${screenrecord_dir}/RecordAreaRules.cpp
  ${screenrecord_dir}/RecordSelectDialog.cpp)
