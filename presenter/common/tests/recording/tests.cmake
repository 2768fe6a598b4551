# Recording tests: the AVI writer checked with ffprobe and ffmpeg, the frame
# ring, file names and the view recorder (offscreen), and a real recording of
# a view on the virtual camera under xvfb. The checks of written recordings
# (ffprobe and ffmpeg) are in suite_testsupport.
set(recording_tests ${CMAKE_CURRENT_LIST_DIR})
suite_add_gtest(presenter_recording_tests QT_APP
  SOURCES
    ${recording_tests}/test_avi_writer.cpp
    ${recording_tests}/test_record_ring.cpp
    ${recording_tests}/test_record_file_names.cpp
    ${recording_tests}/test_view_recorder.cpp
    ${recording_tests}/test_sound_cleaner.cpp
    ${recording_tests}/test_view_recording_kill.cpp
  LIBS suite_testsupport presenter_common Qt5::Widgets Qt5::Test)
# A program recording a view until the tests kill it.
add_executable(presenter_view_record_probe ${recording_tests}/view_record_probe_main.cpp)
target_link_libraries(presenter_view_record_probe PRIVATE suite_testsupport presenter_common Qt5::Widgets)
if(TARGET presenter_recording_tests)
  add_dependencies(presenter_recording_tests presenter_view_record_probe)
  target_compile_definitions(presenter_recording_tests PRIVATE
    VIEW_RECORD_PROBE="$<TARGET_FILE:presenter_view_record_probe>")
endif()
# These define file-local names that other sources of the program define too.
suite_unity_build(presenter_recording_tests SKIP
  ${CMAKE_CURRENT_LIST_DIR}/test_record_ring.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_record_file_names.cpp)
suite_add_gtest(presenter_recording_xvfb_tests QT_APP XVFB
  SOURCES ${recording_tests}/test_view_recording_xvfb.cpp
  LIBS suite_testsupport presenter_common capture Qt5::Widgets Qt5::Test)
