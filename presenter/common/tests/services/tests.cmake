# The services: translation files per program, the camera source and the
# inventory over the virtual camera; part of presenter_rules_tests.
list(APPEND PRESENTER_RULES_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/test_services.cpp)
