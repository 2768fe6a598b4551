# Unwired shell components.
set(unwired_tests ${CMAKE_CURRENT_LIST_DIR})
suite_add_gtest(presenter_unwired_tests QT_APP
  SOURCES ${unwired_tests}/test_unwired.cpp
  LIBS presenter_testsupport presenter_app pictor_resources suite_resources Qt5::Test)
