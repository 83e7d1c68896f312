# The menu's pages on a canvas of their own.
drovask_test(menu_pages_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/inventory_test.cpp ${CMAKE_CURRENT_LIST_DIR}/heroes_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/shop_test.cpp ${CMAKE_CURRENT_LIST_DIR}/daily_test.cpp
  LIBS drovask_ui drovask_battle)
