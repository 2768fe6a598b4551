# The window's output commands (checked with pdfinfo, pdftoppm and a fake xdg-email).
set(app_output_tests ${CMAKE_CURRENT_LIST_DIR})
suite_add_gtest(presenter_output_tests QT_APP
  SOURCES ${app_output_tests}/test_main_window_output.cpp
  LIBS presenter_testsupport presenter_app pdfexport pictor_resources Qt5::PrintSupport Qt5::Test)
target_include_directories(presenter_output_tests PRIVATE ${app_output_tests}/../../../common/tests/output)
