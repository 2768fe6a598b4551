# Window events, small slots, the save question and their rules.
set(events_tests ${CMAKE_CURRENT_LIST_DIR})
suite_add_gtest(presenter_events_tests QT_APP
  SOURCES ${events_tests}/test_window_rules.cpp ${events_tests}/test_main_window_events.cpp
  LIBS presenter_testsupport presenter_app pictor_resources suite_resources Qt5::Test)
