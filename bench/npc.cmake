# Armed NPCs on the first city block: their frame beside the same crowd with its AI off.
precinct_bench(bench_npc SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_npc.cpp DEPS game)
