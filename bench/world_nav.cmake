# Agent stepping on a baked street grid: our NavMeshAgent frame beside raw Detour crowd work.
precinct_bench(bench_world_nav SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_world_nav.cpp DEPS eng_nav)
# The raw side drives Detour itself on the same mesh.
target_include_directories(bench_world_nav PRIVATE ${RECAST_INCLUDE_DIR})
target_link_libraries(bench_world_nav PRIVATE ${DETOUR_CROWD_LIBRARY} ${DETOUR_LIBRARY})
