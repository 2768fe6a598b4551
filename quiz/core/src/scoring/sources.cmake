list(APPEND QUIZ_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/CardScoring.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CardFiles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CardCheck.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InformationLine.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/include/quiz/CardCheck.h
  ${CMAKE_CURRENT_SOURCE_DIR}/include/quiz/CardFiles.h
  ${CMAKE_CURRENT_SOURCE_DIR}/include/quiz/CardScoring.h
  ${CMAKE_CURRENT_SOURCE_DIR}/include/quiz/InformationLine.h)
