# The Linux audio devices, included by the X11 port. The devices over SDL2, SDL2_mixer and libcdio
# with libcdio-paranoia are a module of their own, beside the program, which loads it when music
# is first asked for: those libraries bring some fifty more, too many to load at every start.
find_package(PkgConfig REQUIRED)
pkg_check_modules(KELVADRIN_AUDIO_DEPS REQUIRED IMPORTED_TARGET
                  sdl2 SDL2_mixer libcdio libcdio_cdda libcdio_paranoia)
find_package(Threads REQUIRED)

add_library(kelvadrin-audio MODULE
  ${CMAKE_CURRENT_LIST_DIR}/audio_module.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cd_sample_ring.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cdio_drive.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sdl_audio.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sdl_media_devices.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sdl_stream_player.cpp)
set_target_properties(kelvadrin-audio PROPERTIES
  PREFIX ""
  LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/platform/x11
  CXX_VISIBILITY_PRESET hidden
  VISIBILITY_INLINES_HIDDEN ON)
target_include_directories(kelvadrin-audio PRIVATE ${PROJECT_SOURCE_DIR})
# Every symbol it needs comes from the libraries it names, none from the program; but for a
# sanitizer's runtime, which clang links into the program only.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR NOT (KELVADRIN_SANITIZE OR KELVADRIN_FUZZ))
  target_link_options(kelvadrin-audio PRIVATE -Wl,--no-undefined)
endif()
target_link_libraries(kelvadrin-audio PRIVATE PkgConfig::KELVADRIN_AUDIO_DEPS Threads::Threads)
kelvadrin_warnings(kelvadrin-audio)

target_sources(kelvadrin_port PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/linux_media.cpp
  ${CMAKE_CURRENT_LIST_DIR}/module_media_devices.cpp)
target_link_libraries(kelvadrin_port PRIVATE ${CMAKE_DL_LIBS})
add_dependencies(kelvadrin_port kelvadrin-audio)
