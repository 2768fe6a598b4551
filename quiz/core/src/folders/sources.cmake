list(APPEND QUIZ_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QuizFolders.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/include/quiz/QuizFolders.h)
