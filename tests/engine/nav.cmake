drovask_test(engine_nav_tests SOURCES nav_test.cpp LIBS drovask_engine)
