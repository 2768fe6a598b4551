suite_add_gtest(quiz_results_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_results_table.cpp
  LIBS quiz_core Qt5::Core)
