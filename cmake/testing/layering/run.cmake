# Configures the small tree in tree/ once clean and once with each breach of
# the layering, and checks that the clean one passes and every breach stops
# the configure, naming it. The breaches only a build shows (a link in a
# generator expression, an include through a macro or through a linked
# library's include folder) pass the configure: the tree is then built, and
# the build-time check (target suite_layering) must stop the build, naming
# the breach; the clean tree is built too and must pass it.
#   cmake -DSUITE_SOURCE_DIR=<suite> -DWORK_DIR=<dir> [-DGENERATOR=<g>] [-DCXX_COMPILER=<c++>] -P run.cmake
cmake_minimum_required(VERSION 3.25)
foreach(var SUITE_SOURCE_DIR WORK_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

# Runs side by side in one build (several test runs at once) each work in a
# folder of their own under WORK_DIR.
file(MAKE_DIRECTORY ${WORK_DIR})
execute_process(COMMAND mktemp -d ${WORK_DIR}/run.XXXXXX
                RESULT_VARIABLE made OUTPUT_VARIABLE run OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT made EQUAL 0 OR run STREQUAL "")
  message(FATAL_ERROR "cannot make a work folder under ${WORK_DIR}")
endif()
set(WORK_DIR ${run})

# case | file to add a line to ("" for none) | line | what must be said ("" passes) | stage
# (configure: the configure must stop; build: the configure passes, the build
# must stop)
set(cases
  "clean||| |build"
  "common_links_app|||shared library presenter_common links pictor's library presenter_app|configure"
  "testsupport_links_program_through_alias|||shared library suite_testsupport links pictor's library pictor_testsupport|configure"
  "program_links_program|||scanner's library scanner_app links pictor's library presenter_app|configure"
  "common_include_dirs|||shared library presenter_common has pictor's folder [^\n]*/app/include among its include directories|configure"
  "common_includes_program_header|common/src/common.cpp|#include \"pictor/MainWindow.h\"|shared library presenter_common: common/src/common.cpp includes pictor's header pictor/MainWindow.h|configure"
  "common_header_includes_program_header|common/include/presenter/Common.h|#  include <scanner/MainWindow.h>|shared library presenter_common: common/include/presenter/Common.h includes scanner's header scanner/MainWindow.h|configure"
  "program_includes_other_program_header|scanner/src/scanner.cpp|#include \"pictor/MainWindow.h\"|scanner's library scanner_app: scanner/src/scanner.cpp includes pictor's header pictor/MainWindow.h|configure"
  "common_includes_program_header_by_path|common/src/common.cpp|#include \"../../app/include/pictor/MainWindow.h\"|shared library presenter_common: common/src/common.cpp includes pictor's header [.][.]/[.][.]/app/include/pictor/MainWindow.h|configure"
  "program_includes_other_program_header_by_path|scanner/include/scanner/MainWindow.h|#include <../../app/include/pictor/MainWindow.h>|scanner's library scanner_app: scanner/include/scanner/MainWindow.h includes pictor's header [.][.]/[.][.]/app/include/pictor/MainWindow.h|configure"
  "common_includes_own_header_by_path|common/src/common.cpp|#include \"../include/presenter/Common.h\"| |build"
  "player_links_quiz_in_generator_expression|||shared library player links quiz's library quiz_core|build"
  "common_includes_program_header_through_macro|common/src/common.cpp|#define PROBE_HEADER \"../../app/include/pictor/MainWindow.h\"\n#include PROBE_HEADER|shared library presenter_common: common/src/common.cpp includes pictor's header app/include/pictor/MainWindow.h|build"
  "common_includes_program_header_through_linked_include_folder|common/src/common.cpp|#include \"../../../scanner/include/scanner/MainWindow.h\"|shared library presenter_common: common/src/common.cpp includes scanner's header scanner/include/scanner/MainWindow.h|build")

set(failures)
foreach(entry ${cases})
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 name)
  list(GET fields 1 file)
  list(GET fields 2 line)
  list(GET fields 3 expected)
  list(GET fields 4 stage)
  string(STRIP "${expected}" expected)
  set(src ${WORK_DIR}/${name}/src)
  set(bin ${WORK_DIR}/${name}/build)
  file(REMOVE_RECURSE ${WORK_DIR}/${name})
  file(COPY ${CMAKE_CURRENT_LIST_DIR}/tree/ DESTINATION ${src})
  if(file)
    file(APPEND ${src}/${file} "${line}\n")
  endif()
  set(args -S ${src} -B ${bin} -DBREACH=${name} -DSUITE_SOURCE_DIR=${SUITE_SOURCE_DIR})
  if(GENERATOR)
    list(APPEND args -G ${GENERATOR})
  endif()
  if(CXX_COMPILER)
    list(APPEND args -DCMAKE_CXX_COMPILER=${CXX_COMPILER})
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} ${args}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(stage STREQUAL "build")
    if(NOT result EQUAL 0)
      list(APPEND failures "${name}: the tree failed to configure:\n${err}")
      continue()
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${bin}
                    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
    string(APPEND err "${out}")
  endif()
  string(REGEX REPLACE "\n +" " " said "${err}")
  if(expected STREQUAL "")
    if(NOT result EQUAL 0)
      list(APPEND failures "${name}: the clean tree failed to ${stage}:\n${err}")
    endif()
  elseif(result EQUAL 0)
    list(APPEND failures "${name}: the breach passed the ${stage}")
  elseif(NOT said MATCHES "Layering breach")
    list(APPEND failures "${name}: failed, but not on the layering:\n${err}")
  elseif(NOT err MATCHES "${expected}")
    list(APPEND failures "${name}: the message does not say \"${expected}\":\n${err}")
  elseif(stage STREQUAL "configure")
    # One breach, one line: the clean parts of the tree are not reported.
    string(REGEX MATCHALL "[^\n]*( links |'s header |among its include directories)[^\n]*" lines "${err}")
    list(LENGTH lines count)
    if(NOT count EQUAL 1)
      list(APPEND failures "${name}: ${count} breaches reported, 1 expected:\n${err}")
    endif()
  endif()
  message(STATUS "${name}: done")
endforeach()

if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()
# Kept only when something failed, to be looked at.
file(REMOVE_RECURSE ${WORK_DIR})
