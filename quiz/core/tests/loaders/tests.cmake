suite_add_gtest(quiz_loaders_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/SheetFixtures.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_cell_text.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_loaders.cpp
  LIBS quiz_core)
target_include_directories(quiz_loaders_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_compile_definitions(quiz_loaders_tests PRIVATE
  QUIZ_TEST_XLWT_SCRIPT="${CMAKE_CURRENT_LIST_DIR}/xlwt_sheets.py")
