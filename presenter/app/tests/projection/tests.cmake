# Projection: bar placement rules; the window's floating bars and drawing layer.
set(projection_tests ${CMAKE_CURRENT_LIST_DIR})
suite_add_gtest(presenter_projection_tests QT_APP
  SOURCES ${projection_tests}/test_bar_placement.cpp ${projection_tests}/test_main_window_projection.cpp
    ${projection_tests}/test_layer_backdrop.cpp
  LIBS presenter_testsupport presenter_app pictor_resources suite_resources Qt5::Test)
suite_add_gtest(presenter_projection_screen_tests QT_APP XVFB TIMEOUT 600
  SOURCES ${projection_tests}/test_projection_screens_xvfb.cpp
  LIBS presenter_testsupport presenter_app pictor_resources suite_resources Qt5::Test)
target_compile_definitions(presenter_projection_screen_tests PRIVATE
  PLATFORM_TEST_HELPER="$<TARGET_FILE:platform_test_helper>")
add_dependencies(presenter_projection_screen_tests platform_test_helper)
