# Work modes: the mode table rules and the main window's modes.
set(modes_tests ${CMAKE_CURRENT_LIST_DIR})
suite_add_gtest(presenter_modes_tests QT_APP
  SOURCES ${modes_tests}/test_mode_tables.cpp ${modes_tests}/test_main_window_modes.cpp
  LIBS presenter_testsupport presenter_app pictor_resources suite_resources Qt5::Test)

# The projection camera mode on a real X display, grabbed into build*/screenshots/.
suite_add_gtest(presenter_modes_screen_tests QT_APP XVFB TIMEOUT 300
  SOURCES ${modes_tests}/test_mode_screens.cpp
  LIBS presenter_testsupport presenter_app pictor_resources suite_resources Qt5::Test)
