# The shell: main window construction, actions, menus, bars, icons, start-up.
set(shell_dir ${CMAKE_CURRENT_LIST_DIR})
set(shell_include ${CMAKE_CURRENT_LIST_DIR}/../../include/pictor)
list(APPEND PRESENTER_APP_SOURCES
  ${shell_include}/ActionTables.h
  ${shell_include}/MainWindow.h
  ${shell_include}/Startup.h
  ${shell_include}/VideoSettingDialog.h
  ${shell_dir}/ActionTables.cpp
  ${shell_dir}/MainWindow.cpp
  ${shell_dir}/MainWindowActions.cpp
  ${shell_dir}/MainWindowIcons.cpp
  ${shell_dir}/MainWindowMenus.cpp
  ${shell_dir}/MainWindowStatusBar.cpp
  ${shell_dir}/MainWindowToolBars.cpp
  ${shell_dir}/Startup.cpp
  ${shell_dir}/VideoSettingDialog.cpp)
