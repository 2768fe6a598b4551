# Image list tests: offscreen, on the GUI thread with real worker threads.
set(imagelist_tests ${CMAKE_CURRENT_LIST_DIR})
suite_add_gtest(presenter_imagelist_tests QT_APP
  SOURCES
    ${imagelist_tests}/FakeHost.cpp
    ${imagelist_tests}/test_image_list_rules.cpp
    ${imagelist_tests}/test_image_list.cpp
    ${imagelist_tests}/test_thumbnail.cpp
    ${imagelist_tests}/test_auto_process.cpp
    ${imagelist_tests}/test_capture_leftovers.cpp
    ${imagelist_tests}/test_thumbnail_landing.cpp
  LIBS suite_testsupport presenter_common pictor_resources Qt5::Widgets Qt5::Test)
# These define file-local names that other sources of the program define too.
suite_unity_build(presenter_imagelist_tests SKIP
  ${CMAKE_CURRENT_LIST_DIR}/test_image_list.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_thumbnail.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_auto_process.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_capture_leftovers.cpp)
target_include_directories(presenter_imagelist_tests PRIVATE ${imagelist_tests})
# Little whole videos, as a screen grab leaves them.
if(TARGET presenter_imagelist_tests)
  target_compile_definitions(presenter_imagelist_tests PRIVATE
    GRABBED_VIDEO_DIR="${imagelist_tests}/../screenrecorder/data")
endif()
# Thumbnails made in a process of their own, held to a memory allowance.
if(TARGET presenter_imagelist_tests)
  add_executable(presenter_thumbnail_probe ${imagelist_tests}/thumbnail_probe_main.cpp)
  target_link_libraries(presenter_thumbnail_probe PRIVATE presenter_common Qt5::Gui)
  add_dependencies(presenter_imagelist_tests presenter_thumbnail_probe)
  target_compile_definitions(presenter_imagelist_tests PRIVATE
    THUMBNAIL_PROBE="$<TARGET_FILE:presenter_thumbnail_probe>")
endif()

# Pictures written until the tests kill the writer, in folders that behave
# as those without unnamed temporary files (the preloaded shim).
if(TARGET presenter_imagelist_tests)
  add_executable(presenter_picture_write_probe ${imagelist_tests}/picture_write_probe_main.cpp)
  target_link_libraries(presenter_picture_write_probe PRIVATE presenter_common Qt5::Gui)
  add_library(presenter_no_tmpfile_shim MODULE ${imagelist_tests}/no_tmpfile_shim.c)
  target_link_libraries(presenter_no_tmpfile_shim PRIVATE ${CMAKE_DL_LIBS})
  # Loaded into a plain program: no sanitizer runtime inside it.
  target_compile_options(presenter_no_tmpfile_shim PRIVATE -fno-sanitize=all)
  target_link_options(presenter_no_tmpfile_shim PRIVATE -fno-sanitize=all)
  add_dependencies(presenter_imagelist_tests presenter_picture_write_probe presenter_no_tmpfile_shim)
  target_compile_definitions(presenter_imagelist_tests PRIVATE
    PICTURE_WRITE_PROBE="$<TARGET_FILE:presenter_picture_write_probe>"
    NO_TMPFILE_SHIM="$<TARGET_FILE:presenter_no_tmpfile_shim>")
endif()

# The dock on a real X display, grabbed into build*/screenshots/.
suite_add_gtest(presenter_imagelist_screen_tests QT_APP XVFB TIMEOUT 300
  SOURCES ${imagelist_tests}/FakeHost.cpp ${imagelist_tests}/test_image_list_screen.cpp
  LIBS presenter_common pictor_resources Qt5::Widgets Qt5::Test)
target_include_directories(presenter_imagelist_screen_tests PRIVATE ${imagelist_tests})
target_compile_definitions(presenter_imagelist_screen_tests PRIVATE
  SUITE_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
