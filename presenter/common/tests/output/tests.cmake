# Output rules and the PDF of selected pictures (checked with pdfinfo and
# pdftoppm); part of presenter_rules_tests.
list(APPEND PRESENTER_RULES_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/OutputFixtures.h
  ${CMAKE_CURRENT_LIST_DIR}/test_output_rules.cpp)
list(APPEND PRESENTER_RULES_TEST_INCLUDES ${CMAKE_CURRENT_LIST_DIR})
