# CPU cost of a UI frame (2,000 quads) and of listing a scene for the cameras, on the
# renderer's null backend (no window).
precinct_bench(bench_render SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_render.cpp DEPS eng_render)
