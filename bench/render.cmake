# CPU cost of a UI frame (2,000 quads, and 2,000 real widgets), of listing a street of
# NPC-like objects for the camera, and of drawing it with GL (needs a display); of particle
# effects (simulation and listing) and of picking local lights.
precinct_bench(bench_render SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_render.cpp DEPS eng_render eng_ui eng_platform)
# Start-up beside a bare SDL2 + GL program that opens, clears and swaps, run in pairs.
find_package(SDL2 REQUIRED)
add_executable(bare_window ${CMAKE_CURRENT_LIST_DIR}/bare_window.cpp)
target_link_libraries(bare_window PRIVATE SDL2::SDL2 PkgConfig::EPOXY)
add_executable(startup_paired ${CMAKE_CURRENT_LIST_DIR}/startup_paired.cpp)
