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
# The real recorder on a disk that fills up: a file-size limit, no root needed.
add_executable(presenter_fsize_limited ${screenrecorder_tests}/fsize_limited_main.cpp)
set_target_properties(presenter_fsize_limited PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
if(TARGET presenter_screenrecorder_xvfb_tests)
  target_compile_definitions(presenter_screenrecorder_xvfb_tests PRIVATE
    FSIZE_LIMITED="$<TARGET_FILE:presenter_fsize_limited>")
  add_dependencies(presenter_screenrecorder_xvfb_tests presenter_fsize_limited)
endif()
add_executable(presenter_fake_recorder ${screenrecorder_tests}/fake_recorder_main.cpp)
set_target_properties(presenter_fake_recorder PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
target_compile_definitions(presenter_fake_recorder PRIVATE
  FAKE_RECORDER_GRAB="${screenrecorder_tests}/data/grab.mp4"
  FAKE_RECORDER_JOINED="${screenrecorder_tests}/data/joined.mp4")
suite_add_gtest(presenter_screenrecording_tests QT_APP
  SOURCES ${screenrecorder_tests}/test_screen_recording.cpp
  LIBS presenter_common Qt5::Test)
target_compile_definitions(presenter_screenrecording_tests PRIVATE
  FAKE_RECORDER="$<TARGET_FILE:presenter_fake_recorder>"
  SCREENRECORDER_DATA_DIR="${screenrecorder_tests}/data")
add_dependencies(presenter_screenrecording_tests presenter_fake_recorder)
