list(APPEND QUIZ_APP_SOURCES
  ${QUIZ_APP_INCLUDE}/BarChart.h
  ${QUIZ_APP_INCLUDE}/ErrorAnalysisDialog.h
  ${CMAKE_CURRENT_LIST_DIR}/BarChart.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ErrorAnalysisDialog.cpp)
