# OCR and barcode reading: the language list, the tesseract engine run as a
# child process, names from recognised text, zbar barcode reading, the OCR
# dialog and its worker thread.
pkg_check_modules(PRESENTER_ZBAR REQUIRED IMPORTED_TARGET zbar)
set(ocr_include ${CMAKE_CURRENT_LIST_DIR}/../../include/presenter)
list(APPEND PRESENTER_COMMON_SOURCES
  ${ocr_include}/OcrLanguages.h
  ${ocr_include}/OcrEngine.h
  ${ocr_include}/OcrTextName.h
  ${ocr_include}/BarcodeImage.h
  ${ocr_include}/OcrDlg.h
  ${ocr_include}/OcrHandOff.h
  ${ocr_include}/PictureNaming.h
  ${CMAKE_CURRENT_LIST_DIR}/OcrLanguages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OcrEngine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OcrTextName.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BarcodeImage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OcrDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OcrHandOff.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PictureNaming.cpp)
list(APPEND PRESENTER_COMMON_LIBS
  PUBLIC rasterimage PkgConfig::PRESENTER_ZBAR)
