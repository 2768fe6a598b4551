# Window events, the small slots, the save question and their rules.
set(events_dir ${CMAKE_CURRENT_LIST_DIR})
set(events_include ${CMAKE_CURRENT_LIST_DIR}/../../include/pictor)
list(APPEND PRESENTER_APP_SOURCES
  ${events_include}/WindowRules.h
  ${events_dir}/WindowRules.cpp
  ${events_dir}/MainWindowEvents.cpp)
