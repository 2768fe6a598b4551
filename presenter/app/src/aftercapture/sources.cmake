# Pictor's after-capture commands: deskew, frame and background slots.
list(APPEND PRESENTER_APP_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/MainWindowAfterCapture.cpp)
