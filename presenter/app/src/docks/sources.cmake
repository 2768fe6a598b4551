# The main window's folder dock, options dialog and about dialog.
set(app_docks_dir ${CMAKE_CURRENT_LIST_DIR})
list(APPEND PRESENTER_APP_SOURCES
  ${app_docks_dir}/MainWindowDockHost.h
  ${app_docks_dir}/MainWindowDocks.cpp)
