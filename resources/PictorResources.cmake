# Pictor's .qrc: pictures rendered from images/*.svg as listed in
# images/pictor.txt, the style sheets, the shutter sound, the program
# translations (scrambled) and Qt's own Chinese translations.

set(pictor_gen ${CMAKE_CURRENT_BINARY_DIR}/pictor)
set(pictor_list ${CMAKE_CURRENT_SOURCE_DIR}/images/pictor.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${pictor_list})

# Picture list: "name WxH [source.svg]" per line, '#' starts a comment.
file(STRINGS ${pictor_list} pictor_lines)
set(pictor_pictures)
set(pictor_sources)
set(pictor_qrc_files)
foreach(line IN LISTS pictor_lines)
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
  # A bare name lives under ":/images/", a name with a folder under ":/".
  if(name MATCHES "/")
    set(path ${name})
  else()
    set(path images/${name})
  endif()
  list(APPEND pictor_pictures ${pictor_gen}/${path})
  list(APPEND pictor_sources ${CMAKE_CURRENT_SOURCE_DIR}/images/${source})
  string(APPEND pictor_qrc_files "    <file alias=\"${path}\">${path}</file>\n")
endforeach()
list(REMOVE_DUPLICATES pictor_sources)

add_custom_command(
  OUTPUT ${pictor_pictures}
  COMMAND ${run_resource_tool} icons ${pictor_list} ${CMAKE_CURRENT_SOURCE_DIR}/images ${pictor_gen}
  DEPENDS resource_tool ${pictor_list} ${pictor_sources}
  COMMENT "Rendering Pictor's pictures"
  VERBATIM)

# Program translations: .ts -> lrelease -> scrambled resource.
set(pictor_translations eh:pictor_en ce:pictor_zh_CN cet:pictor_zh_TW)
set(pictor_translation_outputs)
foreach(pair IN LISTS pictor_translations)
  string(REPLACE ":" ";" pair "${pair}")
  list(GET pair 0 key)
  list(GET pair 1 ts)
  set(ts_file ${CMAKE_CURRENT_SOURCE_DIR}/translations/${ts}.ts)
  set(qm_file ${pictor_gen}/${ts}.qm)
  add_custom_command(
    OUTPUT ${pictor_gen}/lg/${key}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${pictor_gen}/lg
    COMMAND ${LRELEASE_EXECUTABLE} -silent ${ts_file} -qm ${qm_file}
    COMMAND ${run_resource_tool} scramble ${qm_file} ${pictor_gen}/lg/${key}
    DEPENDS resource_tool ${ts_file}
    COMMENT "Compiling and scrambling ${ts}.ts"
    VERBATIM)
  list(APPEND pictor_translation_outputs ${pictor_gen}/lg/${key})
endforeach()

add_custom_command(
  OUTPUT ${pictor_gen}/scansound.wav
  COMMAND ${run_resource_tool} shutter ${pictor_gen}/scansound.wav
  DEPENDS resource_tool
  COMMENT "Making the shutter sound"
  VERBATIM)

set(pictor_styles ${CMAKE_CURRENT_SOURCE_DIR}/styles)
file(CONFIGURE OUTPUT ${pictor_gen}/pictor.qrc CONTENT "<!DOCTYPE RCC>
<RCC version=\"1.0\">
  <qresource prefix=\"/\">
${pictor_qrc_files}    <file alias=\"main.qss\">${pictor_styles}/main.qss</file>
    <file alias=\"colorsettingdlg.qss\">${pictor_styles}/colorsettingdlg.qss</file>
    <file alias=\"scansound.wav\">scansound.wav</file>
    <file alias=\"lg/eh\">lg/eh</file>
    <file alias=\"lg/ce\">lg/ce</file>
    <file alias=\"lg/cet\">lg/cet</file>
    <file alias=\"lg/qtd/ce\">${QT_TRANSLATIONS_DIR}/qtbase_zh_CN.qm</file>
    <file alias=\"lg/qtd/cet\">${QT_TRANSLATIONS_DIR}/qtbase_zh_TW.qm</file>
  </qresource>
</RCC>
" @ONLY)

set(pictor_rcc ${pictor_gen}/qrc_pictor.cpp)
add_custom_command(
  OUTPUT ${pictor_rcc}
  COMMAND Qt5::rcc --name pictor --output ${pictor_rcc} ${pictor_gen}/pictor.qrc
  DEPENDS ${pictor_gen}/pictor.qrc ${pictor_pictures} ${pictor_translation_outputs}
          ${pictor_gen}/scansound.wav ${pictor_styles}/main.qss ${pictor_styles}/colorsettingdlg.qss
          ${QT_TRANSLATIONS_DIR}/qtbase_zh_CN.qm ${QT_TRANSLATIONS_DIR}/qtbase_zh_TW.qm
  COMMENT "Compiling Pictor's resources"
  VERBATIM)

add_library(pictor_resources OBJECT ${pictor_rcc})
set_target_properties(pictor_resources PROPERTIES AUTORCC OFF AUTOMOC OFF AUTOUIC OFF)
target_link_libraries(pictor_resources PUBLIC Qt5::Core)

# Pictor also plays "scansound.wav" as a plain file of its own folder.
add_custom_command(
  OUTPUT ${SUITE_BIN_DIR}/scansound.wav
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${pictor_gen}/scansound.wav ${SUITE_BIN_DIR}/scansound.wav
  DEPENDS ${pictor_gen}/scansound.wav
  VERBATIM)
add_custom_target(pictor_sound_file ALL DEPENDS ${SUITE_BIN_DIR}/scansound.wav)
add_dependencies(pictor_resources pictor_sound_file)
