# Mixer cost per audio callback, and how long the longest recipe takes to build.
precinct_bench(bench_audio SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_audio.cpp DEPS eng_audio)
