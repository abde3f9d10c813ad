# The Linux audio devices, included by the X11 port: our sources go into kelvadrin_port,
# which links SDL2, SDL2_mixer and libcdio with libcdio-paranoia.
find_package(PkgConfig REQUIRED)
pkg_check_modules(KELVADRIN_AUDIO_DEPS REQUIRED IMPORTED_TARGET
                  sdl2 SDL2_mixer libcdio libcdio_cdda libcdio_paranoia)
find_package(Threads REQUIRED)

target_sources(kelvadrin_port PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/cd_sample_ring.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cdio_drive.cpp
  ${CMAKE_CURRENT_LIST_DIR}/linux_media.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sdl_audio.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sdl_media_devices.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sdl_stream_player.cpp)
target_link_libraries(kelvadrin_port PRIVATE PkgConfig::KELVADRIN_AUDIO_DEPS Threads::Threads)
