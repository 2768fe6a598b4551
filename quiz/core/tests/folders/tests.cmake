suite_add_gtest(quiz_folders_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_quiz_folders.cpp
  LIBS quiz_core Qt5::Core)
