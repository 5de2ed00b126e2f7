# The weapon in hand: a frame of automatic fire with its effects, and a shotgun shot into a crowd.
precinct_bench(bench_weapons SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_weapons.cpp
               DEPS game)
