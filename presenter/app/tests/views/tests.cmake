# Views: zoom rules, the zoomable view, its tip, the second-camera window.
set(views_tests ${CMAKE_CURRENT_LIST_DIR})
suite_add_gtest(presenter_views_tests QT_APP
  SOURCES ${views_tests}/FakeViewHost.h
    ${views_tests}/test_my_view.cpp ${views_tests}/test_zoom_tip.cpp
    ${views_tests}/test_camera_windows.cpp ${views_tests}/test_main_window_views.cpp
  LIBS presenter_testsupport presenter_app pictor_resources suite_resources Qt5::Test)
# These define file-local names that other sources of the program define too.
suite_unity_build(presenter_views_tests SKIP
  ${CMAKE_CURRENT_LIST_DIR}/test_camera_windows.cpp)

# The windows on a real X display, grabbed into build*/screenshots/.
suite_add_gtest(presenter_views_screen_tests QT_APP XVFB TIMEOUT 300
  SOURCES ${views_tests}/test_screens.cpp
  LIBS presenter_testsupport presenter_app pictor_resources Qt5::Test)
