list(APPEND QUIZ_APP_SOURCES
  ${QUIZ_APP_INCLUDE}/DesktopOpener.h
  ${QUIZ_APP_INCLUDE}/MainDialog.h
  ${QUIZ_APP_INCLUDE}/QuizServices.h
  ${QUIZ_APP_INCLUDE}/QuizStartup.h
  ${CMAKE_CURRENT_LIST_DIR}/DesktopOpener.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainDialogForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainDialogChecking.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QuizStartup.cpp)
