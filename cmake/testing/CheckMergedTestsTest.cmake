# cmake -DPROGRAM=<merged test executable> -DFILTERS=<its filters file>
#       -DWORK_DIR=<folder> -P CheckMergedTestsTest.cmake
#
# CheckMergedTests.cmake passes the executable's own filters, and fails when
# an entry's filter is there twice (its tests would run twice) or missing
# (its tests would never run).
cmake_minimum_required(VERSION 3.25)
set(check ${CMAKE_CURRENT_LIST_DIR}/CheckMergedTests.cmake)
file(STRINGS ${FILTERS} entries REGEX "^[^#]")
list(LENGTH entries n)
if(n LESS 2)
  message(FATAL_ERROR "${FILTERS}: needs two entries or more")
endif()
list(GET entries 0 first)
file(MAKE_DIRECTORY ${WORK_DIR})

set(twice ${entries} ${first})
set(missing ${entries})
list(REMOVE_AT missing 0)
foreach(case entries twice missing)
  list(JOIN ${case} "\n" text)
  file(WRITE ${WORK_DIR}/${case}.txt "${text}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DPROGRAM=${PROGRAM} -DFILTERS=${WORK_DIR}/${case}.txt -P ${check}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(case STREQUAL "entries" AND NOT rc EQUAL 0)
    message(FATAL_ERROR "the executable's own filters fail the check:\n${out}")
  elseif(NOT case STREQUAL "entries" AND rc EQUAL 0)
    message(FATAL_ERROR "a filter list with an entry ${case} passes the check")
  endif()
endforeach()
