# The battle screens and the shared popup widgets.
drovask_test(battle_screens_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/death_test.cpp ${CMAKE_CURRENT_LIST_DIR}/results_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/fortune_test.cpp ${CMAKE_CURRENT_LIST_DIR}/offers_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/layout_test.cpp ${CMAKE_CURRENT_LIST_DIR}/widgets_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/menu_test.cpp ${CMAKE_CURRENT_LIST_DIR}/pause_leave_test.cpp
  LIBS drovask_ui drovask_battle)
