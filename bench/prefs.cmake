# A preference Save of one changed key beside the bare SQLite transaction it boils down to.
precinct_bench(bench_prefs SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_prefs.cpp DEPS eng_prefs PkgConfig::SQLITE3)
