# The navigation panel: its rules, the hand-over, the panel on fakes, the
# main window's panel; and the hand-over to real child programs on X.
set(navigation_tests ${CMAKE_CURRENT_LIST_DIR})
suite_add_gtest(presenter_navigation_tests QT_APP
  SOURCES ${navigation_tests}/FakeNavigation.h ${navigation_tests}/test_navigation_rules.cpp
    ${navigation_tests}/test_helper_handover.cpp ${navigation_tests}/test_navigation_dialog.cpp
    ${navigation_tests}/test_main_window_navigation.cpp
  LIBS presenter_testsupport presenter_app pictor_resources suite_resources Qt5::Test)
# These define file-local names that other sources of the program define too.
suite_unity_build(presenter_navigation_tests SKIP
  ${CMAKE_CURRENT_LIST_DIR}/test_navigation_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_main_window_navigation.cpp)

# Stand-in for the sibling programs: shows a window (titled "Scanner" when run
# as scrvhost.dll) and writes its start, argument and end to a log.
add_executable(navigation_dummy_program ${navigation_tests}/dummy_program.cpp)
set_target_properties(navigation_dummy_program PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
target_link_libraries(navigation_dummy_program PRIVATE Qt5::Widgets)

suite_add_gtest(presenter_navigation_screen_tests QT_APP XVFB TIMEOUT 300
  SOURCES ${navigation_tests}/test_navigation_screen.cpp
  LIBS presenter_testsupport presenter_app pictor_resources suite_resources Qt5::Test)
target_compile_definitions(presenter_navigation_screen_tests PRIVATE
  NAVIGATION_DUMMY_PROGRAM="$<TARGET_FILE:navigation_dummy_program>")
add_dependencies(presenter_navigation_screen_tests navigation_dummy_program)

# No control of the window lies under the panel, on a small and a large screen.
foreach(variant plain composited)
  suite_add_gtest(presenter_panel_clear_${variant}_tests QT_APP XVFB SCREENS 1024x768 1920x1080 TIMEOUT 300
    SOURCES ${navigation_tests}/test_panel_clear_screen.cpp
    LIBS presenter_testsupport presenter_app pictor_resources suite_resources Qt5::Test)
endforeach()
if(TARGET presenter_panel_clear_composited_tests)
  target_compile_definitions(presenter_panel_clear_composited_tests PRIVATE PANEL_CLEAR_COMPOSITED=1)
endif()
