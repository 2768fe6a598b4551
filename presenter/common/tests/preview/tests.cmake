# Picture preview: loading, wheel zoom, and a grab on a real X display.
set(preview_tests ${CMAKE_CURRENT_LIST_DIR})
suite_add_gtest(presenter_preview_tests QT_APP
  SOURCES ${preview_tests}/test_preview.cpp
  LIBS presenter_common suite_testsupport Qt5::Widgets Qt5::Test)

suite_add_gtest(presenter_preview_screen_tests QT_APP XVFB TIMEOUT 300
  SOURCES ${preview_tests}/test_preview_screen.cpp
  LIBS presenter_common suite_testsupport Qt5::Widgets Qt5::Test)
target_compile_definitions(presenter_preview_screen_tests PRIVATE
  SUITE_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
