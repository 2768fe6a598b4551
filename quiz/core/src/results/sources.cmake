list(APPEND QUIZ_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ResultsTable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChartRules.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/include/quiz/ResultsTable.h
  ${CMAKE_CURRENT_SOURCE_DIR}/include/quiz/ChartRules.h)
