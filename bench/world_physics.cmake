# Rays, sphere casts and a step with bodies through eng_physics, each beside raw Bullet
# doing the same work, at the sizes given on the command line. Links Bullet itself for the
# baseline (PkgConfig::BULLET is made global by engine/physics).
precinct_bench(bench_world_physics SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_world_physics.cpp
               DEPS eng_physics PkgConfig::BULLET)
