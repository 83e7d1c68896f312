# Navigation: a Recast mesh per level and a DetourCrowd for its agents, behind the engine's own headers.
target_sources(drovask_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/NavMesh.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NavMeshAgent.cpp
)
target_link_libraries(drovask_engine PRIVATE Recast::Recast Recast::Detour Recast::DetourCrowd)
