# The compare commands of the main window: a picture, the second camera's
# window or the live camera into the focused pane.
list(APPEND PRESENTER_APP_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/MainWindowCompare.cpp)
