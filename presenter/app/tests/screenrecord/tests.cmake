# Screen recording: the area chooser and frame, the main window's recording.
set(screenrecord_tests ${CMAKE_CURRENT_LIST_DIR})
suite_add_gtest(presenter_screenrecord_tests QT_APP
  SOURCES ${screenrecord_tests}/test_record_area.cpp
  LIBS presenter_testsupport presenter_app pictor_resources Qt5::Test)
