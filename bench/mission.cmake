# A whole mission's frame, headless, with the bot playing it.
precinct_bench(bench_mission SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_mission.cpp DEPS game)
