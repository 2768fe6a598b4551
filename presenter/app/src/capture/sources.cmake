# Pictor's capture command, captured-frame handling and status bar, with the
# rules they follow.
list(APPEND PRESENTER_APP_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/MainWindowCapture.cpp)
