# The services a program's window uses (clock, screen, user folders, cameras,
# prompter, launcher, sound, registry) with their real set, the camera
# inventory read once at start, and the interface-language translators.
set(services_dir ${CMAKE_CURRENT_LIST_DIR})
set(services_include ${CMAKE_CURRENT_LIST_DIR}/../../include/presenter)
list(APPEND PRESENTER_COMMON_SOURCES
  ${services_include}/Services.h
  ${services_include}/CameraInventory.h
  ${services_include}/CaptureCameraSource.h
  ${services_include}/RealServices.h
  ${services_include}/Translators.h
  ${services_dir}/CameraInventory.cpp
  ${services_dir}/CaptureCameraSource.cpp
  ${services_dir}/RealServices.cpp
  ${services_dir}/Translators.cpp)
list(APPEND PRESENTER_COMMON_LIBS PUBLIC capture PRIVATE suite_resources)
