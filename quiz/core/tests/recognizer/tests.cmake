# Answer-card recognizer: picture helpers, failures, the generated card set.
# The card set reads QUIZ_ACCURACY_CARDS cards (400; 40 in the sanitizer build,
# where every card costs several times more); the environment variable
# QUIZ_ACCURACY_CARDS overrides the count at run time.
if(SUITE_SANITIZE)
  set(quiz_accuracy_cards 40)
else()
  set(quiz_accuracy_cards 400)
endif()
suite_add_gtest(quiz_recognizer_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/AnswerCardImagingTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AnswerCardReaderTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CardSetTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CardGeneratorTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CardProbeTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LightingGaussianTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RecognizerScoringTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BlurredCardsTest.cpp
  LIBS quiz_core quiz_cardgen Qt5::Gui Qt5::Test
  )
if(TARGET quiz_recognizer_tests)
  target_compile_definitions(quiz_recognizer_tests PRIVATE
    QUIZ_ACCURACY_CARDS=${quiz_accuracy_cards})
  add_dependencies(quiz_recognizer_tests card-probe card-generator quiz_answercard)
endif()
