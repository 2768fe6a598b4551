# Work modes: the mode slots, the bars of each mode as data, two-sided scan.
set(modes_dir ${CMAKE_CURRENT_LIST_DIR})
set(modes_include ${CMAKE_CURRENT_LIST_DIR}/../../include/pictor)
list(APPEND PRESENTER_APP_SOURCES
  ${modes_include}/ModeTables.h
  ${modes_dir}/ModeTables.cpp
  ${modes_dir}/MainWindowModes.cpp
  ${modes_dir}/MainWindowModesBars.cpp)
