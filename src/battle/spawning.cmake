# Spawning, gates and the scene furniture of a battle level (joined to drovask_battle by the enemies folder).
target_sources(drovask_battle PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CameraFollowPlayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FaceCamera_Late.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GateControllerSoviet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HealthBarHandler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KyHealthBar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MobsSpawnDirectorAssistant.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Spawner.cpp)
