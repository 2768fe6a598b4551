# The annotation tools: their rules, the keyboard starter, and the main
# window's tool commands over its scenes.
set(annotation_tests ${CMAKE_CURRENT_LIST_DIR})
suite_add_gtest(presenter_annotation_tests QT_APP
  SOURCES ${annotation_tests}/test_annotation_rules.cpp ${annotation_tests}/test_on_screen_keyboard.cpp
    ${annotation_tests}/test_main_window_annotation.cpp
  LIBS presenter_testsupport presenter_app capture pictor_resources suite_resources Qt5::Test)
# These define file-local names that other sources of the program define too.
suite_unity_build(presenter_annotation_tests SKIP
  ${CMAKE_CURRENT_LIST_DIR}/test_main_window_annotation.cpp)
target_include_directories(presenter_annotation_tests PRIVATE ${annotation_tests}/../views)

# The tools on a real X display.
suite_add_gtest(presenter_annotation_screen_tests QT_APP XVFB TIMEOUT 300
  SOURCES ${annotation_tests}/test_annotation_screen.cpp
  LIBS presenter_testsupport presenter_app player pictor_resources suite_resources Qt5::Test)
