# The raw side of the comparison talks to Box2D directly.
drovask_bench(bench_engine_physics SOURCES physics_bench.cpp LIBS drovask_engine box2d::box2d)
