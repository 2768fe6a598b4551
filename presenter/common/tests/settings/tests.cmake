suite_add_gtest(presenter_settings_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/SettingsTestFolders.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_app_config.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_scanner_app_config.cpp
  LIBS suite_testsupport presenter_common Qt5::Test)
target_include_directories(presenter_settings_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
