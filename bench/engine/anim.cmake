drovask_bench(bench_engine_anim SOURCES anim_bench.cpp LIBS drovask_engine)
