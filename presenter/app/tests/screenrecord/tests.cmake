# Screen recording: the area chooser and frame, the main window's recording.
set(screenrecord_tests ${CMAKE_CURRENT_LIST_DIR})
suite_add_gtest(presenter_screenrecord_tests QT_APP
  SOURCES ${screenrecord_tests}/test_record_area.cpp
  LIBS presenter_testsupport presenter_app pictor_resources Qt5::Test)
suite_add_gtest(presenter_screenrecord_window_tests QT_APP
  SOURCES ${screenrecord_tests}/test_main_window_screen_record.cpp
  LIBS presenter_testsupport presenter_app pictor_resources Qt5::Test)
target_compile_definitions(presenter_screenrecord_window_tests PRIVATE
  FAKE_RECORDER="$<TARGET_FILE:presenter_fake_recorder>")
add_dependencies(presenter_screenrecord_window_tests presenter_fake_recorder)
suite_add_gtest(presenter_screenrecord_xvfb_tests QT_APP XVFB TIMEOUT 600
  SOURCES ${screenrecord_tests}/test_screen_record_xvfb.cpp
  LIBS presenter_testsupport presenter_app pictor_resources Qt5::Test)
