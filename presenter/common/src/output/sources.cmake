# Rules of the output commands (save as, PDF, print, mail, fax), the PDF of
# selected pictures and the output commands' prompts.
set(output_dir ${CMAKE_CURRENT_LIST_DIR})
set(output_include ${CMAKE_CURRENT_LIST_DIR}/../../include/presenter)
list(APPEND PRESENTER_COMMON_SOURCES
  ${output_include}/OutputRules.h
  ${output_include}/SelectedPdf.h
  ${output_include}/OutputPrompts.h
  ${output_dir}/OutputRules.cpp
  ${output_dir}/SelectedPdf.cpp)
list(APPEND PRESENTER_COMMON_LIBS PRIVATE pdfexport)
