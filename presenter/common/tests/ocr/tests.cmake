# OCR and barcode tests: the language table and its mapping to installed
# tesseract data, names from text, tesseract on a rendered page, stopping a
# run, and barcodes made with qrencode and drawn from the EAN-13 tables
# (cross-checked with zbarimg).
set(ocr_tests ${CMAKE_CURRENT_LIST_DIR})
suite_add_gtest(presenter_ocr_tests QT_APP
  SOURCES
    ${ocr_tests}/test_ocr_languages.cpp
    ${ocr_tests}/test_ocr_text_name.cpp
    ${ocr_tests}/test_ocr_engine.cpp
    ${ocr_tests}/test_barcode.cpp
    ${ocr_tests}/test_ocr_dialog.cpp
    ${ocr_tests}/test_ocr_hand_off.cpp
    ${ocr_tests}/test_picture_naming.cpp
  LIBS presenter_common Qt5::Widgets Qt5::Test)
# These define file-local names that other sources of the program define too.
suite_unity_build(presenter_ocr_tests SKIP
  ${CMAKE_CURRENT_LIST_DIR}/test_ocr_hand_off.cpp)
