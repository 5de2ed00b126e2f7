# The first-person player's frame on the first city block, beside the same scene without it;
# one physics step of the walker and of the motorbike beside a bare square.
precinct_bench(bench_player SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_player.cpp
               DEPS game)
