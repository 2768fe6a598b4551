# Save as, convert, export, PDF, print, mail and fax commands with their rules.
set(output_dir ${CMAKE_CURRENT_LIST_DIR})
set(output_include ${CMAKE_CURRENT_LIST_DIR}/../../include/pictor)
list(APPEND PRESENTER_APP_SOURCES
  ${output_dir}/MainWindowOutput.cpp
  ${output_dir}/MainWindowOutputMedia.cpp)
list(APPEND PRESENTER_APP_LIBS PRIVATE pdfexport PUBLIC Qt5::PrintSupport)
