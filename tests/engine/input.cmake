drovask_test(engine_input_tests SOURCES input_test.cpp LIBS drovask_engine)
