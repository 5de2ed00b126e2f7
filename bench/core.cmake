# Core costs: frame loop, routines, world poses of a deep hierarchy, and spawning a
# small character from a prefab, by clone and by code.
precinct_bench(bench_core SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_core.cpp DEPS eng_core eng_content)
