# Core costs: frame loop, routines, and a preference Save beside bare SQLite.
precinct_bench(bench_core
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_core.cpp ${CMAKE_CURRENT_LIST_DIR}/bench_prefs.cpp
  DEPS eng_core eng_prefs PkgConfig::SQLITE3)
