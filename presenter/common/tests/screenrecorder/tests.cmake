# Screen recording: command lines, log and WAV readers (offscreen), the stop
# sequence over a stand-in recorder, and real recordings with ffmpeg under xvfb.
set(screenrecorder_tests ${CMAKE_CURRENT_LIST_DIR})
suite_add_gtest(presenter_screenrecorder_tests QT_APP
  SOURCES
    ${screenrecorder_tests}/test_screen_recorder_commands.cpp
  LIBS suite_testsupport presenter_common Qt5::Test)
target_compile_definitions(presenter_screenrecorder_tests PRIVATE
  SCREENRECORDER_DATA_DIR="${screenrecorder_tests}/data")
suite_add_gtest(presenter_screenrecorder_xvfb_tests QT_APP XVFB TIMEOUT 600
  SOURCES ${screenrecorder_tests}/test_screen_recording_xvfb.cpp
  LIBS suite_testsupport presenter_common Qt5::Test)
add_executable(presenter_fake_recorder ${screenrecorder_tests}/fake_recorder_main.cpp)
set_target_properties(presenter_fake_recorder PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
suite_add_gtest(presenter_screenrecording_tests QT_APP
  SOURCES ${screenrecorder_tests}/test_screen_recording.cpp
  LIBS presenter_common Qt5::Test)
target_compile_definitions(presenter_screenrecording_tests PRIVATE
  FAKE_RECORDER="$<TARGET_FILE:presenter_fake_recorder>")
add_dependencies(presenter_screenrecording_tests presenter_fake_recorder)
