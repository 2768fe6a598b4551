# Shell tests: start-up rules, the main window, whole processes.
set(shell_tests ${CMAKE_CURRENT_LIST_DIR})
suite_add_gtest(presenter_app_tests QT_APP
  SOURCES ${shell_tests}/test_startup_rules.cpp ${shell_tests}/test_main_window.cpp
  LIBS presenter_testsupport presenter_app pictor_resources suite_resources Qt5::Test)

# Whole Pictor processes on the virtual camera.
suite_add_gtest(presenter_app_process_tests QT_APP
  SOURCES ${shell_tests}/test_processes.cpp
  LIBS presenter_testsupport presenter_app Qt5::Test)
target_compile_definitions(presenter_app_process_tests PRIVATE PICTOR_EXE="$<TARGET_FILE:pictor>")
add_dependencies(presenter_app_process_tests pictor)

# The window on a real X display.
suite_add_gtest(presenter_app_screen_tests QT_APP XVFB TIMEOUT 300
  SOURCES ${shell_tests}/test_screen.cpp
  LIBS presenter_testsupport presenter_app pictor_resources Qt5::Test)
target_compile_definitions(presenter_app_screen_tests PRIVATE PICTOR_EXE="$<TARGET_FILE:pictor>")
add_dependencies(presenter_app_screen_tests pictor)
