list(APPEND QUIZ_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/AnswerCardImaging.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AnswerCardReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CardReading.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CardLighting.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LightingGaussian.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RecognizerThreads.cpp)
list(APPEND QUIZ_CORE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/AnswerCardRecognizer.cpp)
