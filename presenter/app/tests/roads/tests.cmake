# The user's roads: by clicks on a real display (the smallest screen the bars
# must fit, with and without a compositor), and the edit mode's commands on
# the picture opened from a thumbnail.
set(app_roads_tests ${CMAKE_CURRENT_LIST_DIR})
suite_add_gtest(presenter_click_road_tests QT_APP XVFB SCREEN 1024x768x24 TIMEOUT 2400
  SOURCES ${app_roads_tests}/test_click_road.cpp
  LIBS presenter_testsupport presenter_app player capture pictor_resources suite_resources Qt5::Test)
# Its file-local helpers share names with road::live's, which the other
# roads built into the same executable take in with using namespace.
suite_unity_build(presenter_click_road_tests SKIP ${app_roads_tests}/test_click_road.cpp)

suite_add_gtest(presenter_edit_commands_tests QT_APP TIMEOUT 600
  SOURCES ${app_roads_tests}/test_edit_mode_commands.cpp
  LIBS presenter_testsupport presenter_app pdfexport pictor_resources suite_resources Qt5::PrintSupport Qt5::Test)

suite_add_gtest(presenter_live_view_tests QT_APP XVFB TIMEOUT 900
  SOURCES ${app_roads_tests}/test_live_view_survives.cpp
  LIBS presenter_testsupport presenter_app player capture pictor_resources suite_resources Qt5::Test)

# The window after a few roads, by real clicks at both screen sizes: a compare
# pane's picture keeps its fit, Full Screen keeps the panel and the drawing
# bar, a recording leaves no window behind.
suite_add_gtest(presenter_window_roads_tests QT_APP XVFB SCREENS 1024x768 1920x1080 TIMEOUT 1200
  SOURCES ${app_roads_tests}/test_window_roads.cpp
  LIBS presenter_testsupport presenter_app player capture pictor_resources suite_resources Qt5::Test)

# A drawing reaches every written file, and a stroke in the presentation mode
# leaves the panel reachable: real clicks and drags at both screen sizes.
suite_add_gtest(presenter_drawing_road_tests QT_APP XVFB SCREENS 1024x768 1920x1080 TIMEOUT 1200
  SOURCES ${app_roads_tests}/test_drawing_road.cpp
  LIBS presenter_testsupport presenter_app player capture pictor_resources suite_resources
       Qt5::PrintSupport Qt5::Test)

# Windows the panel opens over the live view (the record-area chooser, the
# presentation program's late warning): real clicks at both screen sizes.
suite_add_gtest(presenter_panel_windows_road_tests QT_APP XVFB SCREENS 1024x768 1920x1080 TIMEOUT 900
  SOURCES ${app_roads_tests}/test_panel_windows_road.cpp
  LIBS presenter_testsupport presenter_app player capture pictor_resources suite_resources Qt5::Test)

# Controls that must do their job, by real clicks at both screen sizes: the
# edit side bar after Save, the scan buttons, one panel marker at a time,
# the compare mode's floating camera and the panel's Capture.
suite_add_gtest(presenter_controls_road_tests QT_APP XVFB SCREENS 1024x768 1920x1080 TIMEOUT 1200
  SOURCES ${app_roads_tests}/test_controls_road.cpp
  LIBS presenter_testsupport presenter_app player capture pictor_resources suite_resources Qt5::Test)
# Its own Pictor (over road::live's) meets the using namespace of the roads
# before it in a unity batch.
suite_unity_build(presenter_controls_road_tests SKIP ${app_roads_tests}/test_controls_road.cpp)

# The scan mode's picture after the edit mode: what the live view shows (the
# frozen frame while frozen), never the edited picture; real clicks.
suite_add_gtest(presenter_scan_road_tests QT_APP XVFB TIMEOUT 900
  SOURCES ${app_roads_tests}/test_scan_road.cpp
  LIBS presenter_testsupport presenter_app player capture pictor_resources suite_resources Qt5::Test)
# Its file-local page helpers meet road::live's names in a unity batch.
suite_unity_build(presenter_scan_road_tests SKIP ${app_roads_tests}/test_scan_road.cpp)

# Leaving the edit mode with an unsaved change by every road, and the Full
# Screen button clear of the panel: real clicks and keys at both screen sizes.
suite_add_gtest(presenter_leave_edit_road_tests QT_APP XVFB SCREENS 1024x768 1920x1080 TIMEOUT 2400
  SOURCES ${app_roads_tests}/test_leave_edit_road.cpp
  LIBS presenter_testsupport presenter_app player capture pictor_resources suite_resources Qt5::Test)
suite_unity_build(presenter_leave_edit_road_tests SKIP ${app_roads_tests}/test_leave_edit_road.cpp)
if(TARGET presenter_leave_edit_road_tests)
  target_compile_definitions(presenter_leave_edit_road_tests PRIVATE
    NAVIGATION_DUMMY_PROGRAM="$<TARGET_FILE:navigation_dummy_program>")
  add_dependencies(presenter_leave_edit_road_tests navigation_dummy_program)
endif()
