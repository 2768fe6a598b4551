# Pictor's window with its docked image list.
set(app_imagelist_tests ${CMAKE_CURRENT_LIST_DIR})
suite_add_gtest(presenter_imagelist_window_tests QT_APP
  SOURCES ${app_imagelist_tests}/test_main_window_image_list.cpp
  LIBS presenter_testsupport presenter_app pictor_resources Qt5::Test)
target_compile_definitions(presenter_imagelist_window_tests PRIVATE
  FAKE_RECORDER="$<TARGET_FILE:presenter_fake_recorder>")
add_dependencies(presenter_imagelist_window_tests presenter_fake_recorder)

# The edit list follows the picture shown and the folder; pictures that cannot
# be opened leave the edit and compare panes as they were.
suite_add_gtest(presenter_edit_list_tests QT_APP
  SOURCES ${app_imagelist_tests}/test_edit_list_follows.cpp
  LIBS presenter_testsupport presenter_app player pictor_resources Qt5::Test)
