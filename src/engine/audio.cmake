target_sources(drovask_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Audio.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AudioMixer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AudioSource.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SdlAudioBackend.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SilentAudioBackend.cpp)
# SDL stays inside the engine: nothing above it sees SDL headers.
target_link_libraries(drovask_engine PRIVATE PkgConfig::SDL2_MIXER SDL2::SDL2)
