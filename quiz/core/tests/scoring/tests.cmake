suite_add_gtest(quiz_scoring_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/test_main.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_card_scoring.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_card_files.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_card_check.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_card_check_cards.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_information_line.cpp
  LIBS quiz_core quiz_cardgen)
# These define file-local names that other sources of the program define too.
suite_unity_build(quiz_scoring_tests SKIP
  ${CMAKE_CURRENT_LIST_DIR}/test_card_check_cards.cpp)

# A program killed while it stores a card; its own executable (it starts
# itself again and catches every rename on the way to the system).
suite_add_gtest(quiz_card_kill_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_card_check_kill.cpp
  LIBS quiz_core quiz_cardgen)
