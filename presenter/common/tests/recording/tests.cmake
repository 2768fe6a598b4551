# Recording tests: the AVI writer checked with ffprobe and ffmpeg, the frame
# ring, file names and the view recorder (offscreen), and a real recording of
# a view on the virtual camera under xvfb.
set(recording_tests ${CMAKE_CURRENT_LIST_DIR})
# Checks of written recordings through ffprobe and ffmpeg, shared by the
# recording and screen-recording tests.
add_library(presenter_recording_testsupport STATIC
  ${recording_tests}/RecordingTestSupport.h ${recording_tests}/RecordingTestSupport.cpp)
target_include_directories(presenter_recording_testsupport PUBLIC ${recording_tests})
target_link_libraries(presenter_recording_testsupport PUBLIC presenter_common Qt5::Widgets)

suite_add_gtest(presenter_recording_tests QT_APP
  SOURCES
    ${recording_tests}/test_avi_writer.cpp
    ${recording_tests}/test_record_ring.cpp
    ${recording_tests}/test_record_file_names.cpp
    ${recording_tests}/test_view_recorder.cpp
  LIBS presenter_recording_testsupport presenter_common Qt5::Widgets Qt5::Test)
suite_add_gtest(presenter_recording_xvfb_tests QT_APP XVFB
  SOURCES ${recording_tests}/test_view_recording_xvfb.cpp
  LIBS presenter_recording_testsupport presenter_common capture Qt5::Widgets Qt5::Test)
