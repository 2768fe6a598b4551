# Views: zoom rules, the zoomable view, its tip, the camera and shutter windows.
set(views_tests ${CMAKE_CURRENT_LIST_DIR})
suite_add_gtest(presenter_views_tests
  SOURCES ${views_tests}/test_main.cpp ${views_tests}/FakeViewHost.h ${views_tests}/test_zoom_rules.cpp
    ${views_tests}/test_my_view.cpp ${views_tests}/test_zoom_tip.cpp
  LIBS presenter_app Qt5::Test)
