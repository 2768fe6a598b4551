list(APPEND QUIZ_APP_SOURCES
  ${QUIZ_APP_INCLUDE}/CaptureAnswerCardDialog.h
  ${QUIZ_APP_INCLUDE}/DoTestDialog.h
  ${QUIZ_APP_INCLUDE}/EditSubjectDialog.h
  ${QUIZ_APP_INCLUDE}/LoadingDialog.h
  ${QUIZ_APP_INCLUDE}/QuizAbout.h
  ${QUIZ_APP_INCLUDE}/TestSetupHost.h
  ${CMAKE_CURRENT_LIST_DIR}/CaptureAnswerCardDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DoTestDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EditSubjectDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LoadingDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QuizAbout.cpp)
