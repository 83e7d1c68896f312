drovask_test(engine_ui_tests SOURCES ui_test.cpp ui_widgets_test.cpp ui_console_test.cpp LIBS drovask_engine)
