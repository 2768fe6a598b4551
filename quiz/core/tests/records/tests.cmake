suite_add_gtest(quiz_records_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/test_records.cpp
  LIBS quiz_core)
