# Zoom, quarter-turn, cut and compare-window rules, the shutter flight and the
# info box; part of presenter_rules_tests.
list(APPEND PRESENTER_RULES_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/test_zoom_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_view_command_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_shutter_and_info_box.cpp)
