# After-capture processing tests: scripted skew measurements, the stage rules,
# and whole runs on generated page photographs.
set(aftercapture_tests ${CMAKE_CURRENT_LIST_DIR})
suite_add_gtest(presenter_aftercapture_tests QT_APP
  SOURCES
    ${aftercapture_tests}/TestPage.cpp
    ${aftercapture_tests}/test_after_capture_rules.cpp
    ${aftercapture_tests}/test_after_capture_pages.cpp
    ${aftercapture_tests}/test_after_capture_fast.cpp
  LIBS presenter_common imageproc Qt5::Widgets)
target_include_directories(presenter_aftercapture_tests PRIVATE ${aftercapture_tests})
