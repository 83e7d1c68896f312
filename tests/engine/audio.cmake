drovask_test(engine_audio_tests SOURCES audio_test.cpp LIBS drovask_engine)
