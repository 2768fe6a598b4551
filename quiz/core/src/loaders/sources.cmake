list(APPEND QUIZ_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/CellText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ListLoaders.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/include/quiz/ListLoaders.h)
