# Recast/Detour as the yardstick for the navigation benchmarks.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIB Recast REQUIRED)
find_library(DETOUR_LIB Detour REQUIRED)
find_library(DETOUR_CROWD_LIB DetourCrowd REQUIRED)
target_include_directories(bench_nav SYSTEM PRIVATE ${RECAST_INCLUDE_DIR})
target_link_libraries(bench_nav PRIVATE ${DETOUR_CROWD_LIB} ${DETOUR_LIB} ${RECAST_LIB})
