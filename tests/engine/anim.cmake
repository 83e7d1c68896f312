drovask_test(engine_anim_tests SOURCES anim_test.cpp LIBS drovask_engine)
