# The desktop renderer in a GLFW window; the crowded level comes from the game benchmarks. The
# window library is known only once the front-ends are read, so the link waits for the end.
target_sources(bench_render PRIVATE ${CMAKE_SOURCE_DIR}/bench/game/CrowdedLevel.cpp)
function(sw_link_bench_render)
  if(TARGET sw_desktop)
    target_link_libraries(bench_render PRIVATE sw_desktop)
    target_compile_definitions(bench_render PRIVATE SW_BENCH_HAS_GL=1)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL sw_link_bench_render)
