# Panes: the pane layouts, the focused pane, fitting and scaling its picture.
set(panes_dir ${CMAKE_CURRENT_LIST_DIR})
set(panes_include ${CMAKE_CURRENT_LIST_DIR}/../../include/pictor)
list(APPEND PRESENTER_APP_SOURCES
  ${panes_include}/PaneLayout.h
  ${panes_dir}/PaneLayout.cpp
  ${panes_dir}/MainWindowPanes.cpp)
