# Annotation item tests: scenes without a view, offscreen.
set(items_tests ${CMAKE_CURRENT_LIST_DIR})
suite_add_gtest(presenter_items_tests QT_APP
  SOURCES
    ${items_tests}/ItemsTestSupport.cpp
    ${items_tests}/test_item_geometry.cpp
    ${items_tests}/test_eobject.cpp
    ${items_tests}/test_diagram_item.cpp
    ${items_tests}/test_arrow.cpp
    ${items_tests}/test_text_item.cpp
    ${items_tests}/test_items_picture.cpp
    ${items_tests}/test_annotation_commands.cpp
  LIBS presenter_common Qt5::Widgets Qt5::Test)
# These define file-local names that other sources of the program define too.
suite_unity_build(presenter_items_tests SKIP
  ${CMAKE_CURRENT_LIST_DIR}/test_diagram_item.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_arrow.cpp)
