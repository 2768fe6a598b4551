# The navigation panel: its rules, the hand-over to the sibling programs, the
# panel itself and the main window's side of it.
set(navigation_dir ${CMAKE_CURRENT_LIST_DIR})
set(navigation_include ${CMAKE_CURRENT_LIST_DIR}/../../include/pictor)
list(APPEND PRESENTER_APP_SOURCES
  ${navigation_include}/NavigationRules.h
  ${navigation_include}/HelperHandover.h
  ${navigation_include}/NavigationDialog.h
  ${navigation_dir}/NavigationRules.cpp
  ${navigation_dir}/HelperHandover.cpp
  ${navigation_dir}/NavigationDialog.cpp
  ${navigation_dir}/NavigationDialogPrograms.cpp
  ${navigation_dir}/NavigationDialogRecord.cpp
  ${navigation_dir}/MainWindowNavigation.cpp)
# Interface addresses for the Wi-Fi camera's route.
cmake_language(DEFER CALL target_link_libraries presenter_app PRIVATE Qt5::Network)
