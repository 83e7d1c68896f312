# Opening the battle popups (layout build, first frame, close) against an empty frame.
drovask_bench(screens_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/screens_bench.cpp LIBS drovask_ui drovask_battle)
