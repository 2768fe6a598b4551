# The picture view and edit commands of the main window (zoom, rotation,
# quarter turns, mirror, crop, area selection) and their rules.
list(APPEND PRESENTER_APP_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/MainWindowViewCommands.cpp)
