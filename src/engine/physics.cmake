# Physics: Box2D on the ground plane plus a height axis, behind the engine's own headers.
target_sources(drovask_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/BoxCollider.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CircleCollider.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Collider.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PhysicsWorld.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Rigidbody.cpp
)
target_link_libraries(drovask_engine PRIVATE box2d::box2d)
