# Pictor's capture command, captured-frame handling and status bar, with the
# rules they follow (ScanCapture: the plain part of a scan-mode capture).
set(capture_include ${CMAKE_CURRENT_LIST_DIR}/../../include/pictor)
list(APPEND PRESENTER_APP_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/MainWindowCapture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScanCapture.cpp
  ${capture_include}/ScanCapture.h)
