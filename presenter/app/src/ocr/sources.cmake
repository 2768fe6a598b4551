# The main window's OCR command, its engine roads and the names proposed from
# recognised text or barcodes.
list(APPEND PRESENTER_APP_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/MainWindowOcr.cpp)
