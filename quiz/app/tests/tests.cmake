# Quizmark's window: offscreen tests of the dialogs, the scene, the charts and
# a checking session on the virtual camera; the click road on a real X
# display with a window manager; the program's start-up.
set(quiz_app_tests ${CMAKE_CURRENT_LIST_DIR})
suite_add_gtest(quiz_app_tests QT_APP
  SOURCES
    ${quiz_app_tests}/test_main_dialog.cpp
    ${quiz_app_tests}/test_dialogs.cpp
    ${quiz_app_tests}/test_charts.cpp
    ${quiz_app_tests}/test_running_copy.cpp
    ${quiz_app_tests}/test_desktop_opener.cpp
    $<TARGET_OBJECTS:quiz_resources>
  LIBS quiz_testsupport quiz_app Qt5::Widgets Qt5::Test)
# These define file-local names that other sources of the program define too.
suite_unity_build(quiz_app_tests SKIP
  ${CMAKE_CURRENT_LIST_DIR}/test_dialogs.cpp)

# The scene on the virtual camera; the frame test makes the camera again
# from its own picture, whatever ran before it in the process.
suite_add_gtest(quiz_camera_tests QT_APP
  SOURCES ${quiz_app_tests}/test_camera_scene.cpp
  LIBS quiz_testsupport quiz_app Qt5::Widgets Qt5::Test)

suite_add_gtest(quiz_session_tests QT_APP TIMEOUT 1200
  SOURCES
    ${quiz_app_tests}/test_session.cpp
    $<TARGET_OBJECTS:quiz_resources>
  LIBS quiz_testsupport quiz_app Qt5::Widgets Qt5::Test)

suite_add_gtest(quiz_startup_tests TIMEOUT 300
  SOURCES ${quiz_app_tests}/test_startup.cpp
  LIBS quiz_app Qt5::Core)
target_compile_definitions(quiz_startup_tests PRIVATE QZMK_PROGRAM="$<TARGET_FILE:qzmkhost>")
add_dependencies(quiz_startup_tests qzmkhost)

suite_add_gtest(quiz_screen_tests QT_APP XVFB TIMEOUT 3600
  SOURCES
    ${quiz_app_tests}/test_screen_road.cpp
    $<TARGET_OBJECTS:quiz_resources>
  LIBS quiz_testsupport quiz_app Qt5::Widgets Qt5::Test)

# Pictor's navigation panel starting the real program (the test links
# Pictor's window; Quizmark's own libraries never do).
suite_add_gtest(quiz_pictor_screen_tests QT_APP XVFB TIMEOUT 600
  SOURCES
    ${quiz_app_tests}/test_pictor_starts_quizmark.cpp
  LIBS presenter_testsupport presenter_app pictor_resources suite_resources Qt5::Widgets Qt5::Test)
target_compile_definitions(quiz_pictor_screen_tests PRIVATE QZMK_PROGRAM="$<TARGET_FILE:qzmkhost>")
add_dependencies(quiz_pictor_screen_tests qzmkhost)

# The teacher's road from Pictor's navigation panel into the real Quizmark,
# by clicks and keys through the X server only.
suite_add_gtest(quiz_pictor_road_tests QT_APP XVFB TIMEOUT 1500
  SOURCES
    ${quiz_app_tests}/test_pictor_road.cpp
  LIBS quiz_testsupport presenter_testsupport presenter_app pictor_resources suite_resources Qt5::Widgets Qt5::Test)
target_compile_definitions(quiz_pictor_road_tests PRIVATE QZMK_PROGRAM="$<TARGET_FILE:qzmkhost>")
add_dependencies(quiz_pictor_road_tests qzmkhost)

# The main dialog maximised on two screen sizes: every text fits.
suite_add_gtest(quiz_fit_screen_tests QT_APP XVFB SCREENS 1024x768 1920x1080 TIMEOUT 300
  SOURCES
    ${quiz_app_tests}/test_main_dialog_fit.cpp
    $<TARGET_OBJECTS:quiz_resources>
  LIBS quiz_testsupport quiz_app Qt5::Widgets Qt5::Test)

# Beside a desktop panel in the corner: the dialogs keep clear of it.
foreach(variant plain composited)
  suite_add_gtest(quiz_panel_clear_${variant}_tests QT_APP XVFB SCREENS 1024x768 1920x1080 TIMEOUT 300
    SOURCES
      ${quiz_app_tests}/test_panel_clear.cpp
      $<TARGET_OBJECTS:quiz_resources>
    LIBS quiz_testsupport quiz_app Qt5::Widgets Qt5::Test)
endforeach()
if(TARGET quiz_panel_clear_composited_tests)
  target_compile_definitions(quiz_panel_clear_composited_tests PRIVATE PANEL_CLEAR_COMPOSITED=1)
endif()

# The same road when Quizmark is killed mid-test and started again.
suite_add_gtest(quiz_pictor_crash_road_tests QT_APP XVFB TIMEOUT 1500
  SOURCES
    ${quiz_app_tests}/test_pictor_crash_road.cpp
  LIBS quiz_testsupport presenter_testsupport presenter_app pictor_resources suite_resources Qt5::Widgets Qt5::Test)
target_compile_definitions(quiz_pictor_crash_road_tests PRIVATE QZMK_PROGRAM="$<TARGET_FILE:qzmkhost>")
add_dependencies(quiz_pictor_crash_road_tests qzmkhost)
