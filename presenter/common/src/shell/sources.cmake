# The window shell's shared pieces: the action and button table machinery
# over the window type, button style sheets, menu entries, icon painters and
# the debug-line category.
set(shell_dir ${CMAKE_CURRENT_LIST_DIR})
set(shell_include ${CMAKE_CURRENT_LIST_DIR}/../../include/presenter)
list(APPEND PRESENTER_COMMON_SOURCES
  ${shell_include}/ActionTables.h
  ${shell_include}/BarLooks.h
  ${shell_include}/IconPainters.h
  ${shell_include}/PictorLog.h
  ${shell_dir}/ActionTables.cpp
  ${shell_dir}/BarLooks.cpp
  ${shell_dir}/IconPainters.cpp
  ${shell_dir}/PictorLog.cpp)
