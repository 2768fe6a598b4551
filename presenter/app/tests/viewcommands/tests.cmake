# The picture view and edit commands: their rules, and the commands on a
# window whose panes show still pictures.
set(viewcommands_tests ${CMAKE_CURRENT_LIST_DIR})
suite_add_gtest(presenter_viewcommands_tests QT_APP
  SOURCES
    ${viewcommands_tests}/../../../common/tests/items/ItemsTestSupport.cpp
    ${viewcommands_tests}/test_main_window_view_commands.cpp
  LIBS presenter_testsupport presenter_app capture pictor_resources suite_resources Qt5::Test)
target_include_directories(presenter_viewcommands_tests PRIVATE
  ${viewcommands_tests}/../../../common/tests/items)
