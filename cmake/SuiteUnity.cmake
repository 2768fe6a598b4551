# Unity builds: most of a compile here is parsing Qt's (and GoogleTest's)
# headers, so the Qt-heavy libraries and every test program compile their
# sources in batches of SUITE_UNITY_BATCH_SIZE when SUITE_UNITY is on (the
# default; -DSUITE_UNITY=OFF compiles every file on its own).
#
#   suite_unity_build(<target> [SKIP <source> ...])
#
# SKIP keeps sources out of the batches: those whose file-local names or
# macros would clash with another source of the same target. Give them as
# absolute paths or relative to CMAKE_CURRENT_SOURCE_DIR (for a tests.cmake,
# the folder of the CMakeLists.txt that includes it). Calling it again for a
# target adds to its skip list. A clash shows as a redefinition error naming
# two files of one Unity/unity_<n>_cxx.cxx: skip either of them. A target
# that was not made (tests or benchmarks off) is passed over. Sources that
# include Xlib's headers are kept out by themselves: its macros (None, Bool,
# Status, ...) break the Qt headers of the sources after them.

option(SUITE_UNITY "Compile the Qt-heavy libraries and the tests as unity builds" ON)
set(SUITE_UNITY_BATCH_SIZE 12 CACHE STRING "Sources per unity build unit")

function(suite_unity_build target)
  cmake_parse_arguments(U "" "" "SKIP" ${ARGN})
  # Test programs do not exist with -DSUITE_TESTS=OFF (run-pictor, benchmarks).
  if(NOT SUITE_UNITY OR NOT TARGET ${target})
    return()
  endif()
  set_target_properties(${target} PROPERTIES
    UNITY_BUILD ON
    UNITY_BUILD_BATCH_SIZE ${SUITE_UNITY_BATCH_SIZE})
  # In a batch every source is an included file, so GCC takes a test
  # fixture in an anonymous namespace for one in a header.
  target_compile_options(${target} PRIVATE
    $<$<AND:$<COMPILE_LANGUAGE:CXX>,$<CXX_COMPILER_ID:GNU>>:-Wno-subobject-linkage>)
  get_target_property(sources ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  foreach(source ${sources})
    if(source MATCHES "\\.(cpp|cc|cxx)$")
      get_filename_component(path ${source} ABSOLUTE BASE_DIR ${dir})
      set(xlib)
      if(EXISTS ${path})
        file(STRINGS ${path} xlib REGEX "^#include <X11/")
      endif()
      if(xlib)
        list(APPEND U_SKIP ${path})
      endif()
    endif()
  endforeach()
  if(U_SKIP)
    set_source_files_properties(${U_SKIP} TARGET_DIRECTORY ${target}
      PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
endfunction()
