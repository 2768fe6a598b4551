# Test helpers shared by every folder.
#
#   suite_add_gtest(<target> [QT_APP] SOURCES ... [LIBS ...] [DISCOVER] [XVFB [SCREENS WxH ...]] [SCREEN WxHxD]
#                   [TIMEOUT s] [LABELS ...])
#
# QT_APP gives the program the shared entry that builds a QApplication
# (cmake/testing/QtTestMain.cpp, compiled once as suite_qt_test_main) for
# tests of widgets and pictures; their own sources are compiled with -O0
# (SUITE_TEST_O0, on by default): about half the compile time, and the
# libraries under test keep the build's optimisation.
# Builds a GoogleTest executable registered as one CTest entry: a sanitizer
# process start costs about a second, so one entry per test case would spend
# CI's time on start-ups. DISCOVER makes every test case its own entry (for a
# binary with a few slow cases). XVFB runs it on an Xvfb display of its own
# (scripts/xvfb-test) for tests that need a real X display (SCREEN sets its
# size, 1280x1024x24 by default); SCREENS runs it once per screen size given,
# as <target>_<WxH> with SUITE_SCREEN_SIZE=<WxH> in its environment.
# WHOLE is accepted and is the default.
# GUI tests get QT_QPA_PLATFORM=offscreen unless XVFB is given.
# Test programs are unity builds (cmake/SuiteUnity.cmake) unless SUITE_UNITY
# is off. Each test's COST is its time in cmake/test-costs.txt, so ctest
# starts the longest tests first (refresh the table with
# scripts/update-test-costs after adding or slowing tests).

# Starts a test program on its own Xvfb display; the server picks the number.
set(suite_xvfb_test ${CMAKE_CURRENT_LIST_DIR}/../scripts/xvfb-test)
cmake_path(NORMAL_PATH suite_xvfb_test)

option(SUITE_TEST_O0 "Compile the QT_APP test programs' own sources without optimisation" ON)
# Off by default: in cold two-core builds on a loaded machine, loading the
# 160 MB header cost each unit about what it saved in parsing.
option(SUITE_TEST_PCH "Test programs load their common headers precompiled" OFF)

# Qt modules every test program is compiled against when the precompiled
# header is on: a precompiled header only serves units whose Qt macros
# (QT_WIDGETS_LIB, QT_NETWORK_LIB, ... which QtTest's headers test) and
# position-independence flags match its own. --as-needed drops what a
# program does not use.
set(suite_test_pch_qt Qt5::Widgets Qt5::Test Qt5::Network)

if(SUITE_TESTS)
  enable_testing()
  find_package(GTest REQUIRED)
  include(GoogleTest)
  # The entry of the QT_APP programs, compiled once for all of them.
  add_library(suite_qt_test_main STATIC ${CMAKE_CURRENT_LIST_DIR}/testing/QtTestMain.cpp)
  target_link_libraries(suite_qt_test_main PUBLIC Qt5::Widgets GTest::gtest)
  # The headers of cmake/testing/TestPch.h, precompiled once per build for
  # each optimisation level the test programs use (-O0 for QT_APP programs,
  # see SUITE_TEST_O0) and reused by every test program of that level:
  # parsing Qt's and GoogleTest's headers was a third of each test unit.
  if(SUITE_TEST_PCH)
    foreach(pch suite_test_pch suite_test_pch_o0)
      add_library(${pch} STATIC ${CMAKE_CURRENT_LIST_DIR}/testing/TestPch.cpp)
      target_link_libraries(${pch} PUBLIC ${suite_test_pch_qt} GTest::gtest GTest::gmock Threads::Threads)
      target_precompile_headers(${pch} PRIVATE
        $<$<COMPILE_LANGUAGE:CXX>:${CMAKE_CURRENT_LIST_DIR}/testing/TestPch.h>)
      set_target_properties(${pch} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
    endforeach()
    target_compile_options(suite_test_pch_o0 PRIVATE -O0)
  endif()
endif()

set(SUITE_TEST_ENV
  "QT_QPA_PLATFORM=offscreen"
  "ASAN_OPTIONS=detect_leaks=0:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1"
  "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
  "SUITE_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
  "SUITE_BIN_DIR=${SUITE_BIN_DIR}"
  "OPENCV_FOR_THREADS_NUM=1"
  # tesseract's OpenMP threads spin for each other; on a loaded machine one
  # page then takes many minutes instead of seconds.
  "OMP_THREAD_LIMIT=1"
  "PYTHONDONTWRITEBYTECODE=1")

# The measured times, as SUITE_TEST_COST_<test>.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/test-costs.txt suite_test_costs REGEX "^[A-Za-z0-9_]+ [0-9]+$")
foreach(line ${suite_test_costs})
  string(REPLACE " " ";" pair "${line}")
  list(GET pair 0 name)
  list(GET pair 1 seconds)
  set(SUITE_TEST_COST_${name} ${seconds})
endforeach()

function(suite_test_cost test)
  if(DEFINED SUITE_TEST_COST_${test})
    set_tests_properties(${test} PROPERTIES COST ${SUITE_TEST_COST_${test}})
  endif()
endfunction()

# Most test programs declare no QObject class and use no .ui form: those
# skip moc and uic, whose step costs a compiler run per program. A program
# keeps them when one of its sources, or a header beside a source with the
# same name (the ones moc looks at), declares Q_OBJECT/Q_GADGET/Q_NAMESPACE
# or includes a moc or ui file. (After the first Q_OBJECT in a program that
# had none, re-run cmake.) The generated moc unit loads no precompiled
# header: it only needs QtCore.
function(suite_test_autogen target)
  set(needs OFF)
  foreach(source ${ARGN})
    if(source MATCHES "\\$<|\\.ui$")
      set(needs ON)
      break()
    endif()
    get_filename_component(path ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    set(files ${path})
    if(path MATCHES "\\.(cpp|cc|cxx)$")
      get_filename_component(dir ${path} DIRECTORY)
      get_filename_component(stem ${path} NAME_WLE)
      list(APPEND files ${dir}/${stem}.h ${dir}/${stem}.hpp ${dir}/${stem}.hxx)
    endif()
    foreach(file ${files})
      if(EXISTS ${file})
        file(STRINGS ${file} hits REGEX
             "Q_OBJECT|Q_GADGET|Q_NAMESPACE|Q_PLUGIN_METADATA|#include *[\"<](moc_|ui_)|\\.moc[\">]")
        if(hits)
          set(needs ON)
          break()
        endif()
      endif()
    endforeach()
    if(needs)
      break()
    endif()
  endforeach()
  if(needs)
    set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
      PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  else()
    set_target_properties(${target} PROPERTIES AUTOMOC OFF AUTOUIC OFF)
  endif()
endfunction()

function(suite_add_gtest target)
  if(NOT SUITE_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "WHOLE;DISCOVER;XVFB;QT_APP" "TIMEOUT;SCREEN" "SOURCES;LIBS;LABELS;SCREENS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 1500)
  endif()
  if(NOT T_SCREEN)
    set(T_SCREEN 1280x1024x24)
  endif()
  # The QT_APP entry comes before gtest_main's, so the linker takes it.
  set(entry GTest::gtest_main)
  if(T_QT_APP)
    set(entry suite_qt_test_main GTest::gtest_main)
    list(APPEND T_LIBS Qt5::Widgets)
  endif()
  if(SUITE_TEST_PCH)
    list(APPEND T_LIBS ${suite_test_pch_qt})
  endif()
  add_executable(${target} ${T_SOURCES})
  suite_unity_build(${target})
  set(pch suite_test_pch)
  if(T_QT_APP AND SUITE_TEST_O0)
    # A widget test's own code is glue around the libraries (which keep the
    # build's optimisation): unoptimised it compiles in half the time.
    target_compile_options(${target} PRIVATE -O0)
    set(pch suite_test_pch_o0)
  endif()
  if(SUITE_TEST_PCH)
    target_precompile_headers(${target} REUSE_FROM ${pch})
  endif()
  suite_test_autogen(${target} ${T_SOURCES})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${target} PRIVATE ${entry} ${T_LIBS} GTest::gtest GTest::gmock Threads::Threads)
  target_compile_definitions(${target} PRIVATE
    SUITE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    SUITE_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data"
    SUITE_BIN_DIR="${SUITE_BIN_DIR}")
  set(env ${SUITE_TEST_ENV})
  if(T_XVFB)
    list(FILTER env EXCLUDE REGEX "^QT_QPA_PLATFORM=")
    list(APPEND env "QT_QPA_PLATFORM=xcb")
    # libxkbcommon-x11 (loaded by Qt's xcb plugin) trips strict_string_checks.
    list(TRANSFORM env REPLACE "strict_string_checks=1" "strict_string_checks=0")
  endif()
  if(T_XVFB AND T_SCREENS)
    foreach(size ${T_SCREENS})
      add_test(NAME ${target}_${size}
               COMMAND ${suite_xvfb_test} ${size}x24 $<TARGET_FILE:${target}>)
      set_tests_properties(${target}_${size} PROPERTIES ENVIRONMENT "${env};SUITE_SCREEN_SIZE=${size}"
                           TIMEOUT ${T_TIMEOUT} LABELS "${T_LABELS}")
      suite_test_cost(${target}_${size})
    endforeach()
  elseif(NOT T_DISCOVER OR T_XVFB)
    if(T_XVFB)
      add_test(NAME ${target}
               COMMAND ${suite_xvfb_test} ${T_SCREEN} $<TARGET_FILE:${target}>)
    else()
      add_test(NAME ${target} COMMAND ${target})
    endif()
    set_tests_properties(${target} PROPERTIES ENVIRONMENT "${env}" TIMEOUT ${T_TIMEOUT}
                         LABELS "${T_LABELS}")
    suite_test_cost(${target})
  else()
    # The environment reaches each discovered test (and the discovery run)
    # through env(1): a list value given in PROPERTIES would keep only its
    # first entry.
    set_property(TARGET ${target} PROPERTY CROSSCOMPILING_EMULATOR /usr/bin/env ${env})
    gtest_discover_tests(${target}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      PROPERTIES TIMEOUT ${T_TIMEOUT} LABELS "${T_LABELS}")
  endif()
endfunction()

#   suite_add_benchmark(<target> SOURCES ... [LIBS ...])
# A Google Benchmark executable in build/bench. Cases come in pairs named
# "<case>/ours" and "<case>/ref"; scripts/run-benchmarks prints ours/ref.
# Each case sets the counter "work_threads" to the number of threads its timed
# work runs on, so the table says whether both sides ran on the same threads.
function(suite_add_benchmark target)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${target} ${B_SOURCES})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/bench/support/include)
  target_link_libraries(${target} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main Threads::Threads)
endfunction()
