# Test helpers shared by every folder.
#
#   suite_add_gtest(<target> [QT_APP] SOURCES ... [LIBS ...] [DISCOVER] [XVFB [SCREENS WxH ...]] [SCREEN WxHxD]
#                   [TIMEOUT s] [LABELS ...] [ALONE])
#
# QT_APP gives the program the shared entry that builds a QApplication
# (cmake/testing/QtTestMain.cpp, compiled once as suite_qt_test_main) for
# tests of widgets and pictures. Every test program's own sources are
# compiled with -O0 (SUITE_TEST_O0, on by default): about half the compile
# time, and the libraries under test keep the build's optimisation; sources
# that do heavy pixel work themselves are named with
# suite_test_optimised_sources.
# Each test program is registered as one CTest entry: a sanitizer process
# start costs about a second, so one entry per test case would spend CI's
# time on start-ups. DISCOVER makes every test case its own entry (for a
# binary with a few slow cases). XVFB runs it on an Xvfb display of its own
# (scripts/xvfb-test) for tests that need a real X display (SCREEN sets its
# size, 1280x1024x24 by default); SCREENS runs it once per screen size given,
# as <target>_<WxH> with SUITE_SCREEN_SIZE=<WxH> in its environment.
# WHOLE is accepted and is the default.
# GUI tests get QT_QPA_PLATFORM=offscreen unless XVFB is given.
#
# The test programs of one folder (one CMakeLists.txt and the tests.cmake
# files it includes) are built as one executable per kind: QT_APP or not,
# offscreen or XVFB (SUITE_TEST_MERGE, on by default). Each program's source
# is then compiled in the same unity batches as its neighbours' and linked
# once: a separate program cost about 7-9 s of compiling and linking beyond
# its sources. <target> stays a target (an object library left out of the
# build) that takes what the folder adds to it (target_compile_definitions,
# target_include_directories, target_compile_options, add_dependencies,
# suite_unity_build SKIP); the executable gets the union. At the end of the
# folder (suite_merge_tests) each program joins the first executable of its
# kind it does not clash with, else starts another: two programs stay apart
# when they define the same test suite, the same file-local name at the start
# of a line (class, function, variable, alias, macro: such names would clash
# in a unity batch or in one executable), the same macro with different
# values or a macro the other's sources read, or different non-warning
# compile options, or different programs' libraries (Pictor's, the
# scanner's, Quizmark's: they share class names), or when one adds an include
# folder holding a header of a name found in another folder of the other.
# Sources share unity batches only with sources of the same file-scope
# "using namespace" directives (suite_unity_by_using). What the scan cannot
# see shows as a compile error: skip the source from the batches
# (suite_unity_build SKIP). The executables are
# build/tests/<folder>_<qt|gtest>[_screen]_tests[_<n>] (an executable with
# one program keeps the program's name);
# build/<folder>/<executable>_filters.txt lists each program's filter and why
# programs were kept apart.
# Each program keeps its CTest entries (same names, costs, environment,
# screens, timeouts), which run the executable with --gtest_filter set to the
# program's test suites (read from its sources). After each link,
# cmake/testing/CheckMergedTests.cmake lists the executable's tests and fails
# the build unless each is in exactly one entry's filter, and each filter
# matches a test.
# A program with its own main() or operator new or a global test environment
# (::testing::AddGlobalTestEnvironment), a DISCOVER program and one
# marked ALONE (process-wide settings that other sources' start-up code
# must not precede) keep an executable of their own, named <target>.
# To run one program's tests by hand: ctest -R <target> -V shows the command.
#
# Test programs are unity builds (cmake/SuiteUnity.cmake) unless SUITE_UNITY
# is off. Each test's COST is its time in cmake/test-costs.txt, so ctest
# starts the longest tests first (refresh the table with
# scripts/update-test-costs after adding or slowing tests).

# Starts a test program on its own Xvfb display; the server picks the number.
set(suite_xvfb_test ${CMAKE_CURRENT_LIST_DIR}/../scripts/xvfb-test)
cmake_path(NORMAL_PATH suite_xvfb_test)

option(SUITE_TEST_O0 "Compile the test programs' own sources without optimisation" ON)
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
  # The headers of cmake/testing/TestPch.h, precompiled once per build for each
  # optimisation level the test programs may use (-O0 with SUITE_TEST_O0,
  # the build's without) and reused by every test program of that level:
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
  # No OMP_THREAD_LIMIT here: the programs limit tesseract's OpenMP threads
  # themselves, and the tests are to see that they do. A test that runs
  # tesseract directly sets the limit in that child's environment.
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

# The executable of one or more test programs: the entry, unity batches, -O0,
# moc/uic when needed, the common definitions and libraries.
function(suite_test_executable exe qt_app)
  cmake_parse_arguments(E "" "" "SOURCES;LIBS" ${ARGN})
  # The QT_APP entry comes before gtest_main's, so the linker takes it.
  set(entry GTest::gtest_main)
  if(qt_app)
    set(entry suite_qt_test_main GTest::gtest_main)
    list(APPEND E_LIBS Qt5::Widgets)
  endif()
  if(SUITE_TEST_PCH)
    list(APPEND E_LIBS ${suite_test_pch_qt})
  endif()
  add_executable(${exe} ${E_SOURCES})
  suite_unity_build(${exe})
  set(pch suite_test_pch)
  if(SUITE_TEST_O0)
    # A test's own code is glue around the libraries (which keep the build's
    # optimisation): unoptimised it compiles in half the time.
    target_compile_options(${exe} PRIVATE -O0)
    set(pch suite_test_pch_o0)
  endif()
  if(SUITE_TEST_PCH)
    target_precompile_headers(${exe} REUSE_FROM ${pch})
  endif()
  suite_test_autogen(${exe} ${E_SOURCES})
  set_target_properties(${exe} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  list(REMOVE_DUPLICATES E_LIBS)
  target_link_libraries(${exe} PRIVATE ${entry} ${E_LIBS} GTest::gtest GTest::gmock Threads::Threads)
  target_compile_definitions(${exe} PRIVATE
    SUITE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    SUITE_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data"
    SUITE_BIN_DIR="${SUITE_BIN_DIR}")
endfunction()

# The CTest entries of one test program: <name>, or <name>_<WxH> per screen
# size. ARGS go to the executable (a --gtest_filter for a merged program).
function(suite_test_entries name exe)
  cmake_parse_arguments(T "DISCOVER;XVFB" "TIMEOUT;SCREEN" "SCREENS;LABELS;ARGS" ${ARGN})
  set(env ${SUITE_TEST_ENV})
  if(T_XVFB)
    list(FILTER env EXCLUDE REGEX "^QT_QPA_PLATFORM=")
    list(APPEND env "QT_QPA_PLATFORM=xcb")
    # libxkbcommon-x11 (loaded by Qt's xcb plugin) trips strict_string_checks.
    list(TRANSFORM env REPLACE "strict_string_checks=1" "strict_string_checks=0")
  endif()
  if(T_XVFB AND T_SCREENS)
    foreach(size ${T_SCREENS})
      add_test(NAME ${name}_${size}
               COMMAND ${suite_xvfb_test} ${size}x24 $<TARGET_FILE:${exe}> ${T_ARGS})
      set_tests_properties(${name}_${size} PROPERTIES ENVIRONMENT "${env};SUITE_SCREEN_SIZE=${size}"
                           TIMEOUT ${T_TIMEOUT} LABELS "${T_LABELS}")
      suite_test_cost(${name}_${size})
    endforeach()
  elseif(NOT T_DISCOVER OR T_XVFB)
    if(T_XVFB)
      add_test(NAME ${name}
               COMMAND ${suite_xvfb_test} ${T_SCREEN} $<TARGET_FILE:${exe}> ${T_ARGS})
    else()
      add_test(NAME ${name} COMMAND ${exe} ${T_ARGS})
    endif()
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT ${T_TIMEOUT}
                         LABELS "${T_LABELS}")
    suite_test_cost(${name})
  else()
    # The environment reaches each discovered test (and the discovery run)
    # through env(1): a list value given in PROPERTIES would keep only its
    # first entry.
    set_property(TARGET ${exe} PROPERTY CROSSCOMPILING_EMULATOR /usr/bin/env ${env})
    gtest_discover_tests(${exe}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      PROPERTIES TIMEOUT ${T_TIMEOUT} LABELS "${T_LABELS}")
  endif()
endfunction()

option(SUITE_TEST_MERGE "Build the test programs of one folder and kind as one executable" ON)
set(suite_merged_tests_check ${CMAKE_CURRENT_LIST_DIR}/testing/CheckMergedTests.cmake)

# Sources of a test program that draw its pictures pixel by pixel (scene
# generators, brute-force references over large pictures) are compiled
# optimised though the program's own code is -O0 (SUITE_TEST_O0):
# unoptimised, their loops took most of the tests' time.
# Such a source is compiled on its own, outside the unity batches.
#   suite_test_optimised_sources(<source> ...)   (paths as for SOURCES)
function(suite_test_optimised_sources)
  foreach(source ${ARGN})
    get_filename_component(path ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    set_property(SOURCE ${path} APPEND PROPERTY COMPILE_OPTIONS -O2)
  endforeach()
endfunction()

function(suite_add_gtest target)
  if(NOT SUITE_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "WHOLE;DISCOVER;XVFB;QT_APP;ALONE" "TIMEOUT;SCREEN" "SOURCES;LIBS;LABELS;SCREENS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 1500)
  endif()
  if(NOT T_SCREEN)
    set(T_SCREEN 1280x1024x24)
  endif()
  set(sources)
  foreach(source ${T_SOURCES})
    if(source MATCHES "^\\$<")
      list(APPEND sources ${source})
    else()
      get_filename_component(path ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
      list(APPEND sources ${path})
    endif()
  endforeach()
  # A program with its own main(), its own operator new or a global test
  # environment keeps its executable: an environment's SetUp runs whatever
  # the --gtest_filter, so it would change the state every other program of
  # the executable starts from (for one, the virtual camera's pictures).
  # A suite's SetUpTestSuite/TearDownTestSuite runs only for its own tests.
  set(alone ${T_ALONE})
  foreach(source ${sources})
    if(source MATCHES "\\.(cpp|cc|cxx)$" AND EXISTS ${source})
      file(STRINGS ${source} hits REGEX "^[a-z ]*int main *\\(|^[^/]*operator new *\\(|AddGlobalTestEnvironment *\\(")
      if(hits)
        set(alone ON)
      endif()
    endif()
  endforeach()
  set(entry_args TIMEOUT ${T_TIMEOUT} SCREEN ${T_SCREEN} SCREENS ${T_SCREENS} LABELS ${T_LABELS})
  if(T_XVFB)
    list(APPEND entry_args XVFB)
  endif()
  if(alone OR T_DISCOVER OR NOT SUITE_TEST_MERGE)
    suite_test_executable(${target} "${T_QT_APP}" SOURCES ${sources} LIBS ${T_LIBS})
    if(T_DISCOVER)
      list(APPEND entry_args DISCOVER)
    endif()
    suite_test_entries(${target} ${target} ${entry_args})
    return()
  endif()
  # The program's name stays a target (an object library left out of "all")
  # that collects what tests.cmake adds to it: definitions, include folders,
  # compile options, dependencies, unity skips. suite_merge_tests() builds it
  # into its folder's executable at the end of the folder.
  # Its sources are compiled only in the executable: the object library holds
  # an empty unit, and "ninja <target>" builds the executable it joins.
  set(stub ${CMAKE_BINARY_DIR}/suite_test_program.cpp)
  if(NOT EXISTS ${stub})
    file(WRITE ${stub} "// The unit of a test program merged into its folder's executable.\n")
  endif()
  add_library(${target} OBJECT EXCLUDE_FROM_ALL ${stub})
  target_link_libraries(${target} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
  set_target_properties(${target} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF SUITE_TEST_PROGRAM ON
    SUITE_QT_APP "${T_QT_APP}" SUITE_SOURCES "${sources}" SUITE_LIBS "${T_LIBS}"
    SUITE_ENTRY_ARGS "${entry_args}")
  set_property(DIRECTORY APPEND PROPERTY SUITE_MERGED_TESTS ${target})
  get_property(deferred DIRECTORY PROPERTY SUITE_MERGE_DEFERRED)
  if(NOT deferred)
    set_property(DIRECTORY PROPERTY SUITE_MERGE_DEFERRED ON)
    cmake_language(DEFER CALL suite_merge_tests)
  endif()
endfunction()

# What a test program's sources define: its test suites, and the names that
# could clash with another program's in one unity batch or one executable
# (classes, functions, variables, aliases, macros declared at the start of a
# line). Sets <prefix>_suites, <prefix>_names and <prefix>_tested (the sources
# holding tests).
function(suite_test_source_facts prefix)
  set(suites)
  set(names)
  set(tested)
  foreach(source ${ARGN})
    if(NOT source MATCHES "\\.(cpp|cc|cxx|h|hpp)$" OR NOT EXISTS ${source})
      continue()
    endif()
    file(STRINGS ${source} lines REGEX
      "(^|[^A-Za-z0-9_])(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P|TYPED_TEST_SUITE_P|INSTANTIATE_TEST_SUITE_P|INSTANTIATE_TYPED_TEST_SUITE_P) *\\(")
    foreach(line ${lines})
      if(line MATCHES "(^|[^A-Za-z0-9_])(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P|TYPED_TEST_SUITE_P) *\\( *([A-Za-z_][A-Za-z0-9_]*)")
        list(APPEND suites ${CMAKE_MATCH_3})
        list(APPEND tested ${source})
      elseif(line MATCHES "INSTANTIATE_(TYPED_)?TEST_SUITE_P *\\( *[A-Za-z_0-9]* *, *([A-Za-z_][A-Za-z0-9_]*)")
        list(APPEND suites ${CMAKE_MATCH_2})
        list(APPEND tested ${source})
      endif()
    endforeach()
    file(STRINGS ${source} lines REGEX
      "^(#define +[A-Za-z_]|using +[A-Za-z_][A-Za-z0-9_]* *=|(class|struct|union|enum( class| struct)?) +[A-Za-z_][A-Za-z0-9_]* *(final *)?(:[^:]|\\{|$)|[A-Za-z_][A-Za-z0-9_:<>,*& ]*[ *&]([A-Za-z_][A-Za-z0-9_]*) *(\\(|=|\\{|\\[))")
    foreach(line ${lines})
      if(line MATCHES "^#define +([A-Za-z_][A-Za-z0-9_]*)")
        list(APPEND names ${CMAKE_MATCH_1})
      elseif(line MATCHES "^using +([A-Za-z_][A-Za-z0-9_]*)")
        list(APPEND names ${CMAKE_MATCH_1})
      elseif(line MATCHES "^(class|struct|union|enum( class| struct)?) +([A-Za-z_][A-Za-z0-9_]*)")
        list(APPEND names ${CMAKE_MATCH_3})
      elseif(line MATCHES "^[A-Za-z_][A-Za-z0-9_:<>,*& ]*[ *&]([A-Za-z_][A-Za-z0-9_]*) *(\\(|=|\\{|\\[)")
        # Out-of-line members (Class::name) and operators are not file-local.
        set(name ${CMAKE_MATCH_1})
        if(NOT line MATCHES "^(return|else|case|delete|new|throw|typedef|namespace) "
           AND NOT line MATCHES "::${name} *(\\(|=|\\{|\\[)" AND NOT name STREQUAL "operator")
          list(APPEND names ${name})
        endif()
      endif()
    endforeach()
  endforeach()
  foreach(var suites names tested)
    if(${var})
      list(REMOVE_DUPLICATES ${var})
    endif()
    set(${prefix}_${var} "${${var}}" PARENT_SCOPE)
  endforeach()
endfunction()

# Whether the program <member> can join the executable <group>: no test suite
# or file-local name defined in both, no definition one gives and the other
# gives otherwise or reads, no header found in another include folder.
# Sources both compile are shared (a helper source is compiled once).
function(suite_merge_conflict out group member)
  set(conflict)
  set(own_sources ${M_${member}_sources})
  list(REMOVE_ITEM own_sources ${G_${group}_sources})
  suite_test_source_facts(own ${own_sources})
  foreach(var suites names)
    set(common)
    foreach(name ${own_${var}})
      if(name IN_LIST G_${group}_${var})
        list(APPEND common ${name})
      endif()
    endforeach()
    if(common)
      list(JOIN common "," common)
      set(conflict "${var} ${common}")
    endif()
  endforeach()
  # Definitions: the same macro with another value, or one side's macro read
  # by the other side's sources.
  foreach(side member group)
    if(side STREQUAL "member")
      set(defs ${M_${member}_defs})
      set(others ${G_${group}_defs})
      set(other_sources ${G_${group}_sources})
    else()
      set(defs ${G_${group}_defs})
      set(others ${M_${member}_defs})
      set(other_sources ${M_${member}_sources})
    endif()
    foreach(def ${defs})
      string(REGEX MATCH "^[A-Za-z_][A-Za-z0-9_]*" macro "${def}")
      list(FIND others "${def}" same)
      if(NOT same EQUAL -1)
        continue()
      endif()
      set(other_defs ${others})
      list(FILTER other_defs INCLUDE REGEX "^${macro}($|=)")
      if(other_defs)
        set(conflict "definition ${def}")
      endif()
      foreach(source ${other_sources})
        if(source MATCHES "\\.(cpp|cc|cxx|h|hpp)$" AND EXISTS ${source})
          file(STRINGS ${source} hits REGEX "(^|[^A-Za-z0-9_])${macro}([^A-Za-z0-9_]|$)")
          if(hits)
            set(conflict "definition ${def} read by ${source}")
          endif()
        endif()
      endforeach()
    endforeach()
  endforeach()
  # Include folders one side adds: no header there of a name found in the
  # other side's folders.
  set(mine ${M_${member}_incs})
  set(theirs ${G_${group}_incs})
  if(mine OR theirs)
    set(only_mine ${mine})
    set(only_theirs ${theirs})
    if(theirs)
      list(REMOVE_ITEM only_mine ${theirs})
    endif()
    if(mine)
      list(REMOVE_ITEM only_theirs ${mine})
    endif()
    foreach(pair "only_mine;theirs" "only_theirs;mine")
      list(GET pair 0 a)
      list(GET pair 1 b)
      foreach(dir_a ${${a}})
        file(GLOB headers_a RELATIVE ${dir_a} ${dir_a}/*.h ${dir_a}/*.hpp)
        foreach(dir_b ${${b}})
          if(dir_b STREQUAL dir_a)
            continue()
          endif()
          foreach(header ${headers_a})
            if(EXISTS ${dir_b}/${header})
              set(conflict "header ${header} in ${dir_a} and ${dir_b}")
            endif()
          endforeach()
        endforeach()
      endforeach()
    endforeach()
  endif()
  # One program's classes (MainWindow, ...) per executable: the libraries of
  # Pictor, the scanner and Quizmark define some of the same names.
  if(NOT "${M_${member}_programs}" STREQUAL "${G_${group}_programs}")
    string(REPLACE ";" "," conflict "program libraries ${M_${member}_programs} / ${G_${group}_programs}")
  endif()
  # Compile options other than warnings must be the same.
  set(mine ${M_${member}_opts})
  set(theirs ${G_${group}_opts})
  list(FILTER mine EXCLUDE REGEX "-W")
  list(FILTER theirs EXCLUDE REGEX "-W")
  if(NOT "${mine}" STREQUAL "${theirs}")
    set(conflict "compile options ${mine} / ${theirs}")
  endif()
  set(${out} "${conflict}" PARENT_SCOPE)
endfunction()

# In a unity batch a source's file-scope "using namespace" reaches the sources
# after it, where a call may then pick another namespace's function without
# a word. The sources of a merged executable share batches only with sources
# that take in the same namespaces (UNITY_GROUP by their using directives).
function(suite_unity_by_using exe)
  get_target_property(unity ${exe} UNITY_BUILD)
  if(NOT unity)
    return()
  endif()
  set_target_properties(${exe} PROPERTIES UNITY_BUILD_MODE GROUP)
  set(keys)
  foreach(source ${ARGN})
    if(NOT source MATCHES "\\.(cpp|cc|cxx)$" OR NOT EXISTS ${source})
      continue()
    endif()
    file(STRINGS ${source} usings REGEX "^using +namespace +[A-Za-z_:]+ *;")
    list(TRANSFORM usings REPLACE "^using +namespace +([A-Za-z_:]+).*" "\\1")
    list(SORT usings)
    list(REMOVE_DUPLICATES usings)
    string(MD5 key "${usings}")
    string(SUBSTRING ${key} 0 8 key)
    if(NOT DEFINED count_${key})
      set(count_${key} 0)
    endif()
    math(EXPR batch "${count_${key}} / ${SUITE_UNITY_BATCH_SIZE}")
    math(EXPR count_${key} "${count_${key}} + 1")
    set_source_files_properties(${source} TARGET_DIRECTORY ${exe} PROPERTIES UNITY_GROUP ${key}_${batch})
  endforeach()
endfunction()

# At the end of a folder: its test programs (suite_add_gtest without their
# own main) become one executable per kind (QT_APP or not, offscreen or on
# X), or more where two cannot share one (suite_merge_conflict). Each keeps
# its CTest entries, which run the executable with a --gtest_filter of the
# program's test suites; after each link, CheckMergedTests.cmake fails the
# build unless every test of the executable is in exactly one entry's filter.
function(suite_merge_tests)
  get_property(members DIRECTORY PROPERTY SUITE_MERGED_TESTS)
  get_property(dir_incs DIRECTORY PROPERTY INCLUDE_DIRECTORIES)
  get_property(dir_opts DIRECTORY PROPERTY COMPILE_OPTIONS)
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(MAKE_C_IDENTIFIER "${folder}" folder)
  set(groups)
  foreach(member ${members})
    get_target_property(qt_app ${member} SUITE_QT_APP)
    get_target_property(M_${member}_sources ${member} SUITE_SOURCES)
    get_target_property(args ${member} SUITE_ENTRY_ARGS)
    get_target_property(defs ${member} COMPILE_DEFINITIONS)
    get_target_property(incs ${member} INCLUDE_DIRECTORIES)
    get_target_property(opts ${member} COMPILE_OPTIONS)
    foreach(var defs incs opts)
      if(NOT ${var})
        set(${var})
      endif()
    endforeach()
    if(dir_incs AND incs)
      list(REMOVE_ITEM incs ${dir_incs})
    endif()
    if(dir_opts AND opts)
      list(REMOVE_ITEM opts ${dir_opts})
    endif()
    get_target_property(libs ${member} SUITE_LIBS)
    set(programs)
    foreach(lib ${libs})
      if(lib MATCHES "^(presenter_app|presenter_testsupport|pictor_)")
        list(APPEND programs pictor)
      elseif(lib MATCHES "^scanner_")
        list(APPEND programs scanner)
      elseif(lib MATCHES "^quiz_")
        list(APPEND programs quiz)
      endif()
    endforeach()
    list(REMOVE_DUPLICATES programs)
    list(SORT programs)
    set(M_${member}_programs "${programs}")
    set(M_${member}_defs ${defs})
    set(M_${member}_incs)
    foreach(inc ${incs})
      if(NOT inc MATCHES "^\\$<")
        get_filename_component(inc ${inc} REALPATH)
      endif()
      list(APPEND M_${member}_incs ${inc})
    endforeach()
    set(M_${member}_opts ${opts})
    set(kind gtest)
    if(qt_app)
      set(kind qt)
    endif()
    if("XVFB" IN_LIST args)
      set(kind ${kind}_screen)
    endif()
    set(chosen)
    foreach(group ${groups_${kind}})
      suite_merge_conflict(conflict ${group} ${member})
      if(NOT conflict)
        set(chosen ${group})
        break()
      endif()
      list(APPEND G_${group}_why "${member}: ${conflict}")
    endforeach()
    if(NOT chosen)
      list(LENGTH groups_${kind} n)
      if(n EQUAL 0)
        set(chosen ${folder}_${kind}_tests)
      else()
        math(EXPR n "${n} + 1")
        set(chosen ${folder}_${kind}_tests_${n})
      endif()
      list(APPEND groups_${kind} ${chosen})
      list(APPEND groups ${chosen})
      set(G_${chosen}_qt_app ${qt_app})
      set(G_${chosen}_opts ${opts})
      set(G_${chosen}_programs "${programs}")
    endif()
    set(group ${chosen})
    list(APPEND G_${group}_members ${member})
    suite_test_source_facts(facts ${M_${member}_sources})
    list(APPEND G_${group}_sources ${M_${member}_sources})
    list(REMOVE_DUPLICATES G_${group}_sources)
    foreach(var suites names)
      list(APPEND G_${group}_${var} ${facts_${var}})
      list(REMOVE_DUPLICATES G_${group}_${var})
    endforeach()
    set(M_${member}_suites ${facts_suites})
    foreach(var defs incs opts)
      list(APPEND G_${group}_${var} ${M_${member}_${var}})
      if(G_${group}_${var})
        list(REMOVE_DUPLICATES G_${group}_${var})
      endif()
    endforeach()
  endforeach()

  foreach(group ${groups})
    set(members ${G_${group}_members})
    list(LENGTH members n)
    set(exe ${group})
    set(libs)
    set(deps)
    foreach(member ${members})
      get_target_property(more ${member} SUITE_LIBS)
      list(APPEND libs ${more})
      get_target_property(more ${member} LINK_LIBRARIES)
      if(more)
        list(APPEND libs ${more})
      endif()
      get_target_property(more ${member} MANUALLY_ADDED_DEPENDENCIES)
      if(more)
        list(APPEND deps ${more})
      endif()
    endforeach()
    list(REMOVE_ITEM libs GTest::gtest GTest::gmock)
    suite_test_executable(${exe} "${G_${group}_qt_app}" SOURCES ${G_${group}_sources} LIBS ${libs})
    suite_unity_by_using(${exe} ${G_${group}_sources})
    if(n EQUAL 1)
      # Alone, the executable keeps the program's name.
      set_target_properties(${exe} PROPERTIES OUTPUT_NAME ${members})
    endif()
    if(G_${group}_defs)
      target_compile_definitions(${exe} PRIVATE ${G_${group}_defs})
    endif()
    if(G_${group}_incs)
      target_include_directories(${exe} PRIVATE ${G_${group}_incs})
    endif()
    if(G_${group}_opts)
      target_compile_options(${exe} PRIVATE ${G_${group}_opts})
    endif()
    if(deps)
      list(REMOVE_DUPLICATES deps)
      add_dependencies(${exe} ${deps})
    endif()
    set(listing "")
    foreach(member ${members})
      set(patterns)
      foreach(suite ${M_${member}_suites})
        list(APPEND patterns "${suite}.*" "${suite}/*" "*/${suite}.*" "*/${suite}/*")
      endforeach()
      if(NOT patterns)
        message(FATAL_ERROR "${member}: no test suite found in its sources")
      endif()
      list(JOIN patterns ":" filter)
      get_target_property(args ${member} SUITE_ENTRY_ARGS)
      suite_test_entries(${member} ${exe} ${args} ARGS --gtest_filter=${filter})
      string(APPEND listing "${member} ${filter}\n")
    endforeach()
    # "ninja <program>" builds the executable that holds it.
    foreach(member ${members})
      add_dependencies(${member} ${exe})
    endforeach()
    set(filters ${CMAKE_CURRENT_BINARY_DIR}/${exe}_filters.txt)
    file(WRITE ${filters} "${listing}")
    foreach(why ${G_${group}_why})
      file(APPEND ${filters} "# kept out: ${why}\n")
    endforeach()
    add_custom_command(TARGET ${exe} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen
              ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${exe}> -DFILTERS=${filters}
              -P ${suite_merged_tests_check}
      VERBATIM)
  endforeach()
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
