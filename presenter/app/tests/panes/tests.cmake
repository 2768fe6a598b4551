# Panes: the layout tables, picking, fitting; the window's layouts and focus.
set(panes_tests ${CMAKE_CURRENT_LIST_DIR})
suite_add_gtest(presenter_panes_tests QT_APP
  SOURCES ${panes_tests}/test_pane_layout.cpp ${panes_tests}/test_main_window_panes.cpp
  LIBS presenter_testsupport presenter_app pictor_resources suite_resources Qt5::Test)
# These define file-local names that other sources of the program define too.
suite_unity_build(presenter_panes_tests SKIP
  ${CMAKE_CURRENT_LIST_DIR}/test_main_window_panes.cpp)

# The 16-pane compare layout on a real X display.
suite_add_gtest(presenter_panes_screen_tests QT_APP XVFB TIMEOUT 300
  SOURCES ${panes_tests}/test_panes_screen.cpp
  LIBS presenter_testsupport presenter_app pictor_resources Qt5::Test)
