# Unwired shell components: a dock title bar, the video-source form, the
# default Wi-Fi dialog with its network list, a cross-thread picture widget,
# a test dialog, a half-transparent dock and a graphics proxy.
set(unwired_dir ${CMAKE_CURRENT_LIST_DIR})
set(unwired_include ${CMAKE_CURRENT_LIST_DIR}/../../include/pictor)
list(APPEND PRESENTER_APP_SOURCES
  ${unwired_include}/TitleBar.h
  ${unwired_include}/Ui_dlgIPSelect.h
  ${unwired_include}/NetworkListProvider.h
  ${unwired_include}/DefaultWifiDlg.h
  ${unwired_include}/SDLRenderer2.h
  ${unwired_include}/DialogTest.h
  ${unwired_include}/DockWidget.h
  ${unwired_include}/WebViewContainer.h
  ${unwired_dir}/TitleBar.cpp
  ${unwired_dir}/Ui_dlgIPSelect.cpp
  ${unwired_dir}/NetworkListProvider.cpp
  ${unwired_dir}/DefaultWifiDlg.cpp
  ${unwired_dir}/SDLRenderer2.cpp
  ${unwired_dir}/DialogTest.cpp
  ${unwired_dir}/DockWidget.cpp
  ${unwired_dir}/WebViewContainer.cpp)
# The network list asks NetworkManager over the system D-Bus.
find_package(Qt5 COMPONENTS DBus REQUIRED)
cmake_language(DEFER CALL target_link_libraries presenter_app PRIVATE Qt5::DBus)
