# Folder docks, the settings panel and the small dialogs.
set(docks_dir ${CMAKE_CURRENT_LIST_DIR})
set(docks_include ${CMAKE_CURRENT_LIST_DIR}/../../include/presenter)
list(APPEND PRESENTER_COMMON_SOURCES
  ${docks_include}/FolderDockHost.h
  ${docks_include}/SettingsPanelHost.h
  ${docks_include}/rbrowse.h
  ${docks_include}/QSettingDock.h
  ${docks_include}/TransDockWidget.h
  ${docks_include}/MyMenu.h
  ${docks_include}/SystemSetting.h
  ${docks_include}/OptionDlg.h
  ${docks_include}/HelpTipDlg.h
  ${docks_include}/DialogAbout.h
  ${docks_dir}/rbrowse.cpp
  ${docks_dir}/QSettingDock.cpp
  ${docks_dir}/TransDockWidget.cpp
  ${docks_dir}/MyMenu.cpp
  ${docks_dir}/SystemSetting.cpp
  ${docks_dir}/OptionDlg.cpp
  ${docks_dir}/HelpTipDlg.cpp
  ${docks_dir}/DialogAboutForm.h
  ${docks_dir}/DialogAbout.cpp)
