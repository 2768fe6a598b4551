list(APPEND QUIZ_APP_SOURCES
  ${QUIZ_APP_INCLUDE}/MyGraphicsScene.h
  ${CMAKE_CURRENT_LIST_DIR}/MyGraphicsScene.cpp)
