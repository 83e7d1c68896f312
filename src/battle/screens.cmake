# The director's death, level-end and offer operations (the battle screens' side of the director).
target_sources(drovask_battle PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/SceneDirectorDeath.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SceneDirectorEnd.cpp)
