# Quizmark's .qrc: its pictures (images/quiz.txt), the card sound, its
# program translations (scrambled) and Qt's own Chinese translations.

set(quiz_gen ${CMAKE_CURRENT_BINARY_DIR}/quiz)
set(quiz_list ${CMAKE_CURRENT_SOURCE_DIR}/images/quiz.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${quiz_list})

file(STRINGS ${quiz_list} quiz_lines)
set(quiz_pictures)
set(quiz_sources)
set(quiz_qrc_files)
foreach(line IN LISTS quiz_lines)
  string(REGEX REPLACE "#.*" "" line "${line}")
  string(STRIP "${line}" line)
  if(line STREQUAL "")
    continue()
  endif()
  string(REGEX REPLACE "[ \t]+" ";" fields "${line}")
  list(GET fields 0 name)
  list(LENGTH fields nfields)
  if(nfields EQUAL 3)
    list(GET fields 2 source)
  else()
    get_filename_component(base ${name} NAME_WLE)
    set(source ${base}.svg)
  endif()
  list(APPEND quiz_pictures ${quiz_gen}/images/${name})
  list(APPEND quiz_sources ${CMAKE_CURRENT_SOURCE_DIR}/images/${source})
  string(APPEND quiz_qrc_files "    <file alias=\"images/${name}\">images/${name}</file>\n")
endforeach()

add_custom_command(
  OUTPUT ${quiz_pictures}
  COMMAND ${run_resource_tool} icons ${quiz_list} ${CMAKE_CURRENT_SOURCE_DIR}/images ${quiz_gen}
  DEPENDS resource_tool ${quiz_list} ${quiz_sources}
  COMMENT "Rendering Quizmark's pictures"
  VERBATIM)

set(quiz_translation_outputs)
foreach(pair ce:quiz_zh_CN cet:quiz_zh_TW)
  string(REPLACE ":" ";" pair "${pair}")
  list(GET pair 0 key)
  list(GET pair 1 ts)
  set(ts_file ${CMAKE_CURRENT_SOURCE_DIR}/translations/${ts}.ts)
  set(qm_file ${quiz_gen}/${ts}.qm)
  add_custom_command(
    OUTPUT ${quiz_gen}/lg/${key}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${quiz_gen}/lg
    COMMAND ${LRELEASE_EXECUTABLE} -silent ${ts_file} -qm ${qm_file}
    COMMAND ${run_resource_tool} scramble ${qm_file} ${quiz_gen}/lg/${key}
    DEPENDS resource_tool ${ts_file}
    COMMENT "Compiling and scrambling ${ts}.ts"
    VERBATIM)
  list(APPEND quiz_translation_outputs ${quiz_gen}/lg/${key})
endforeach()

add_custom_command(
  OUTPUT ${quiz_gen}/scansound.wav
  COMMAND ${run_resource_tool} shutter ${quiz_gen}/scansound.wav
  DEPENDS resource_tool
  COMMENT "Making Quizmark's card sound"
  VERBATIM)

file(CONFIGURE OUTPUT ${quiz_gen}/quiz.qrc CONTENT "<!DOCTYPE RCC>
<RCC version=\"1.0\">
  <qresource prefix=\"/\">
${quiz_qrc_files}    <file alias=\"scansound.wav\">scansound.wav</file>
    <file alias=\"lg/ce\">lg/ce</file>
    <file alias=\"lg/cet\">lg/cet</file>
    <file alias=\"lg/qtd/ce\">${QT_TRANSLATIONS_DIR}/qtbase_zh_CN.qm</file>
    <file alias=\"lg/qtd/cet\">${QT_TRANSLATIONS_DIR}/qtbase_zh_TW.qm</file>
  </qresource>
</RCC>
" @ONLY)

set(quiz_rcc ${quiz_gen}/qrc_quiz.cpp)
add_custom_command(
  OUTPUT ${quiz_rcc}
  COMMAND Qt5::rcc --name quiz --output ${quiz_rcc} ${quiz_gen}/quiz.qrc
  DEPENDS ${quiz_gen}/quiz.qrc ${quiz_pictures} ${quiz_translation_outputs} ${quiz_gen}/scansound.wav
          ${QT_TRANSLATIONS_DIR}/qtbase_zh_CN.qm ${QT_TRANSLATIONS_DIR}/qtbase_zh_TW.qm
  COMMENT "Compiling Quizmark's resources"
  VERBATIM)

add_library(quiz_resources OBJECT ${quiz_rcc})
set_target_properties(quiz_resources PROPERTIES AUTORCC OFF AUTOMOC OFF AUTOUIC OFF)
target_link_libraries(quiz_resources PUBLIC Qt5::Core)
