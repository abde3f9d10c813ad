# The Linux audio devices, included by the X11 port: library kelvadrin_audio (SDL2,
# SDL2_mixer, libcdio with libcdio-paranoia) linked into kelvadrin_port.
find_package(PkgConfig REQUIRED)
pkg_check_modules(KELVADRIN_AUDIO_DEPS REQUIRED IMPORTED_TARGET
                  sdl2 SDL2_mixer libcdio libcdio_cdda libcdio_paranoia)
find_package(Threads REQUIRED)

add_library(kelvadrin_audio STATIC
  ${CMAKE_CURRENT_LIST_DIR}/cd_sample_ring.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cdio_drive.cpp
  ${CMAKE_CURRENT_LIST_DIR}/linux_media.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sdl_audio.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sdl_media_devices.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sdl_stream_player.cpp)
target_link_libraries(kelvadrin_audio PUBLIC kelvadrin_core
                                      PRIVATE PkgConfig::KELVADRIN_AUDIO_DEPS Threads::Threads)
kelvadrin_warnings(kelvadrin_audio)

target_link_libraries(kelvadrin_port PRIVATE kelvadrin_audio)
