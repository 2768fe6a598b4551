# The annotation tools: tool and pointer groups, move and pass-through, item
# stacking, hiding and clearing, style menus, fonts, the on-screen keyboard.
set(annotation_dir ${CMAKE_CURRENT_LIST_DIR})
set(annotation_include ${CMAKE_CURRENT_LIST_DIR}/../../include/pictor)
list(APPEND PRESENTER_APP_SOURCES
  ${annotation_include}/OnScreenKeyboard.h
  ${annotation_dir}/MainWindowAnnotation.cpp
  ${annotation_dir}/OnScreenKeyboard.cpp)
