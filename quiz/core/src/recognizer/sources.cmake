list(APPEND QUIZ_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/AnswerCardImaging.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AnswerCardReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CardReading.cpp)
