# The first-person player's frame on the first city block, beside the same scene without it.
precinct_bench(bench_player SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_player.cpp
               DEPS game)
