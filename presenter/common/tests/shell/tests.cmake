# Button style sheets, menu entries, bar looks and icon painters; part of presenter_rules_tests.
list(APPEND PRESENTER_RULES_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/test_action_tables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_bar_looks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_icon_painters.cpp)
