# The resources of one program, compiled into an OBJECT library
# <NAME>_resources (link it directly into the program and its tests so the
# resources register):
#
#   suite_program_resources(<name>
#     PICTURES <list file>          "name WxH [source.svg]" per line, '#' comments
#     PICTURE_SOURCES <folder>      the .svg sources the list names
#     TRANSLATIONS <key>:<ts>[+<ts>...] ...
#                                   program translations, ":/lg/<key>" (scrambled);
#                                   several .ts files go into one translation
#     TRANSLATION_SOURCES <folder>  where the .ts files lie
#     STYLES <file> ...             style sheets, ":/<file name>"
#     [QT_TRANSLATIONS]             Qt's Chinese translations, ":/lg/qtd/ce" and "cet"
#     [SHUTTER_SOUND]               ":/scansound.wav", made by the resource tool
#     [SOUND_FILE]                  the sound also as a plain file in build/bin
#   )
#
# Pictures are rendered from SVG and translations scrambled at build time by
# the same host tool (resource_tool) for every program.

function(suite_program_resources name)
  cmake_parse_arguments(R "QT_TRANSLATIONS;SHUTTER_SOUND;SOUND_FILE"
                        "PICTURES;PICTURE_SOURCES;TRANSLATION_SOURCES" "TRANSLATIONS;STYLES" ${ARGN})
  set(run_tool ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen
      $<TARGET_FILE:resource_tool>)
  set(gen ${CMAKE_CURRENT_BINARY_DIR}/${name})
  set(qrc_files)
  set(outputs)
  set(inputs)

  if(R_PICTURES)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${R_PICTURES})
    file(STRINGS ${R_PICTURES} lines)
    set(pictures)
    set(sources)
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "#.*" "" line "${line}")
      string(STRIP "${line}" line)
      if(line STREQUAL "")
        continue()
      endif()
      string(REGEX REPLACE "[ \t]+" ";" fields "${line}")
      list(GET fields 0 picture)
      list(LENGTH fields nfields)
      if(nfields EQUAL 3)
        list(GET fields 2 source)
      else()
        get_filename_component(base ${picture} NAME_WLE)
        set(source ${base}.svg)
      endif()
      # A bare name lives under ":/images/", a name with a folder under ":/".
      if(picture MATCHES "/")
        set(path ${picture})
      else()
        set(path images/${picture})
      endif()
      list(APPEND pictures ${gen}/${path})
      list(APPEND sources ${R_PICTURE_SOURCES}/${source})
      string(APPEND qrc_files "    <file alias=\"${path}\">${path}</file>\n")
    endforeach()
    list(REMOVE_DUPLICATES sources)
    add_custom_command(
      OUTPUT ${pictures}
      COMMAND ${run_tool} icons ${R_PICTURES} ${R_PICTURE_SOURCES} ${gen}
      DEPENDS resource_tool ${R_PICTURES} ${sources}
      COMMENT "Rendering the pictures of ${name}"
      VERBATIM)
    list(APPEND outputs ${pictures})
  endif()

  # Program translations: .ts files -> lrelease (one .qm) -> scrambled resource.
  foreach(pair IN LISTS R_TRANSLATIONS)
    string(REPLACE ":" ";" pair "${pair}")
    list(GET pair 0 key)
    list(GET pair 1 names)
    string(REPLACE "+" ";" names "${names}")
    set(ts_files)
    foreach(ts IN LISTS names)
      list(APPEND ts_files ${R_TRANSLATION_SOURCES}/${ts}.ts)
    endforeach()
    set(qm_file ${gen}/lg_${key}.qm)
    add_custom_command(
      OUTPUT ${gen}/lg/${key}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${gen}/lg
      COMMAND ${LRELEASE_EXECUTABLE} -silent ${ts_files} -qm ${qm_file}
      COMMAND ${run_tool} scramble ${qm_file} ${gen}/lg/${key}
      DEPENDS resource_tool ${ts_files}
      COMMENT "Compiling and scrambling the ${name} translation ${key}"
      VERBATIM)
    list(APPEND outputs ${gen}/lg/${key})
    string(APPEND qrc_files "    <file alias=\"lg/${key}\">lg/${key}</file>\n")
  endforeach()

  if(R_SHUTTER_SOUND)
    add_custom_command(
      OUTPUT ${gen}/scansound.wav
      COMMAND ${run_tool} shutter ${gen}/scansound.wav
      DEPENDS resource_tool
      COMMENT "Making the shutter sound of ${name}"
      VERBATIM)
    list(APPEND outputs ${gen}/scansound.wav)
    string(APPEND qrc_files "    <file alias=\"scansound.wav\">scansound.wav</file>\n")
  endif()

  foreach(style IN LISTS R_STYLES)
    get_filename_component(style_name ${style} NAME)
    list(APPEND inputs ${style})
    string(APPEND qrc_files "    <file alias=\"${style_name}\">${style}</file>\n")
  endforeach()

  if(R_QT_TRANSLATIONS)
    list(APPEND inputs ${QT_TRANSLATIONS_DIR}/qtbase_zh_CN.qm ${QT_TRANSLATIONS_DIR}/qtbase_zh_TW.qm)
    string(APPEND qrc_files "    <file alias=\"lg/qtd/ce\">${QT_TRANSLATIONS_DIR}/qtbase_zh_CN.qm</file>\n")
    string(APPEND qrc_files "    <file alias=\"lg/qtd/cet\">${QT_TRANSLATIONS_DIR}/qtbase_zh_TW.qm</file>\n")
  endif()

  file(CONFIGURE OUTPUT ${gen}/${name}.qrc CONTENT "<!DOCTYPE RCC>
<RCC version=\"1.0\">
  <qresource prefix=\"/\">
${qrc_files}  </qresource>
</RCC>
" @ONLY)

  set(rcc ${gen}/qrc_${name}.cpp)
  add_custom_command(
    OUTPUT ${rcc}
    COMMAND Qt5::rcc --name ${name} --output ${rcc} ${gen}/${name}.qrc
    DEPENDS ${gen}/${name}.qrc ${outputs} ${inputs}
    COMMENT "Compiling the resources of ${name}"
    VERBATIM)

  add_library(${name}_resources OBJECT ${rcc})
  set_target_properties(${name}_resources PROPERTIES AUTORCC OFF AUTOMOC OFF AUTOUIC OFF)
  target_link_libraries(${name}_resources PUBLIC Qt5::Core)

  # The program also plays "scansound.wav" as a plain file of its own folder.
  if(R_SOUND_FILE AND R_SHUTTER_SOUND)
    add_custom_command(
      OUTPUT ${SUITE_BIN_DIR}/scansound.wav
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${gen}/scansound.wav ${SUITE_BIN_DIR}/scansound.wav
      DEPENDS ${gen}/scansound.wav
      VERBATIM)
    add_custom_target(${name}_sound_file ALL DEPENDS ${SUITE_BIN_DIR}/scansound.wav)
    add_dependencies(${name}_resources ${name}_sound_file)
  endif()
endfunction()
