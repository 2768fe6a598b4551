# Recording: the AVI writer (MPEG-4 video over libavformat), the frame ring and
# the view recorder with its sound sources and noise filter (speexdsp).
pkg_check_modules(PRESENTER_FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libswscale libavutil)
pkg_check_modules(PRESENTER_SPEEXDSP REQUIRED IMPORTED_TARGET speexdsp)
set(recording_include ${CMAKE_CURRENT_LIST_DIR}/../../include/presenter)
list(APPEND PRESENTER_COMMON_SOURCES
  ${recording_include}/AviWriter.h
  ${recording_include}/RecordFrameLayout.h
  ${recording_include}/RecordRing.h
  ${recording_include}/RecordFileNames.h
  ${recording_include}/ViewRecorder.h
  ${recording_include}/MicrophoneSoundSource.h
  ${recording_include}/SoundCleaner.h
  ${CMAKE_CURRENT_LIST_DIR}/AviWriter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AviWave.h
  ${CMAKE_CURRENT_LIST_DIR}/AviWave.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AviResultText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RecordFrameLayout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RecordRing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RecordFileNames.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ViewRecorder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MicrophoneSoundSource.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SoundCleaner.cpp)
list(APPEND PRESENTER_COMMON_LIBS
  PUBLIC capture rasterimage Qt5::Multimedia
  PRIVATE PkgConfig::PRESENTER_FFMPEG PkgConfig::PRESENTER_SPEEXDSP)
