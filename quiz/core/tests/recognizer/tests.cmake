# Answer-card recognizer: picture helpers, failures, the generated card set.
# The card set reads QUIZ_ACCURACY_CARDS cards (400; 40 in the sanitizer build,
# where every card costs several times more); the environment variable
# QUIZ_ACCURACY_CARDS overrides the count at run time. The blurred cards: all
# 200 pictures, 50 of them spread over the material in the sanitizer build
# (QUIZ_BLURRED_PICTURES at run time).
if(SUITE_SANITIZE)
  set(quiz_accuracy_cards 40)
  set(quiz_blurred_pictures 50)
  set(quiz_faint_cards 20)
else()
  set(quiz_accuracy_cards 400)
  set(quiz_blurred_pictures 200)
  set(quiz_faint_cards 100)
endif()
suite_add_gtest(quiz_recognizer_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/AnswerCardImagingTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AnswerCardReaderTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CardSetTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CardGeneratorTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CardPhotographTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CardProbeTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LightingGaussianTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RecognizerScoringTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BlurredCardsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FaintPencilCardsTest.cpp
  LIBS quiz_core quiz_cardgen Qt5::Gui Qt5::Test
  )
if(TARGET quiz_recognizer_tests)
  target_compile_definitions(quiz_recognizer_tests PRIVATE
    QUIZ_ACCURACY_CARDS=${quiz_accuracy_cards}
    QUIZ_BLURRED_PICTURES=${quiz_blurred_pictures}
    QUIZ_FAINT_CARDS=${quiz_faint_cards})
  add_dependencies(quiz_recognizer_tests card-probe card-generator quiz_answercard)
endif()
