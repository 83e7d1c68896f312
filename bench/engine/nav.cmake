# The raw side of the comparison talks to Recast and Detour directly.
drovask_bench(bench_engine_nav SOURCES nav_bench.cpp LIBS drovask_engine Recast::Recast Recast::Detour Recast::DetourCrowd)
