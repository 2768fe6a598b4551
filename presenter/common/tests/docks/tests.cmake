# Folder docks, settings panel and small dialogs: offscreen, and on a real X
# display for the grabs.
set(docks_tests ${CMAKE_CURRENT_LIST_DIR})
suite_add_gtest(presenter_docks_tests QT_APP
  SOURCES
    ${docks_tests}/DocksTestSupport.cpp
    ${docks_tests}/test_folder_dock.cpp
    ${docks_tests}/test_trans_dock.cpp
    ${docks_tests}/test_settings_panel.cpp
    ${docks_tests}/test_small_dialogs.cpp
  LIBS suite_testsupport presenter_common pictor_resources suite_resources Qt5::Widgets Qt5::Test)

suite_add_gtest(presenter_docks_screen_tests QT_APP XVFB TIMEOUT 300
  SOURCES
    ${docks_tests}/DocksTestSupport.cpp
    ${docks_tests}/test_docks_screen.cpp
  LIBS suite_testsupport presenter_common pictor_resources suite_resources Qt5::Widgets Qt5::Test)
