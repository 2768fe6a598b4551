# Rules of the output commands (save as, PDF, print, mail, fax), the PDF of
# selected pictures, the output commands' prompts and the centred painting
# of a picture on a printed page.
set(output_dir ${CMAKE_CURRENT_LIST_DIR})
set(output_include ${CMAKE_CURRENT_LIST_DIR}/../../include/presenter)
list(APPEND PRESENTER_COMMON_SOURCES
  ${output_include}/OutputRules.h
  ${output_include}/SelectedPdf.h
  ${output_include}/OutputPrompts.h
  ${output_include}/PrintPainting.h
  ${output_include}/PdfOutcomeText.h
  ${output_dir}/OutputRules.cpp
  ${output_dir}/SelectedPdf.cpp
  ${output_dir}/PrintPainting.cpp
  ${output_dir}/PdfOutcomeText.cpp)
list(APPEND PRESENTER_COMMON_LIBS PRIVATE pdfexport)
