drovask_bench(bench_engine_ui SOURCES ui_bench.cpp LIBS drovask_engine)
