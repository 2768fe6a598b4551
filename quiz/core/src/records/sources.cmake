list(APPEND QUIZ_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/AnswersList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StudentsList.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/include/quiz/AnswersList.h
  ${CMAKE_CURRENT_SOURCE_DIR}/include/quiz/StudentsList.h)
