target_sources(drovask_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/FloatingJoystick.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Input.cpp)
