# The main window's OCR command over fake services.
suite_add_gtest(presenter_ocr_app_tests QT_APP
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_main_window_ocr.cpp
  LIBS presenter_testsupport presenter_app pictor_resources Qt5::Test)
