# The probe world: 1,000 static boxes and N NPC-like objects (frame, listing, destroying
# one NPC), headless with the renderer's null backend.
precinct_bench(bench_probe_world SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_probe_world.cpp
               DEPS eng_physics eng_render)
