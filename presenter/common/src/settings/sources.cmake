list(APPEND PRESENTER_COMMON_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/SettingsTypes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AppConfig.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScannerAppConfig.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StoredRecord.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RecordIo.h
  ${CMAKE_CURRENT_SOURCE_DIR}/include/presenter/AppConfig.h
  ${CMAKE_CURRENT_SOURCE_DIR}/include/presenter/ScannerAppConfig.h
  ${CMAKE_CURRENT_SOURCE_DIR}/include/presenter/StoredRecord.h
  ${CMAKE_CURRENT_SOURCE_DIR}/include/presenter/SettingsTypes.h)
