# Initial cache of the browser build (cmake -C): size-first flags for every library, the engine's
# coroutines under this toolchain, and the JSON headers from the host. Type information stays on:
# the reflection registry asks field types what kind they are.
set(CMAKE_BUILD_TYPE MinSizeRel CACHE STRING "")
set(SW_TESTS OFF CACHE BOOL "")
set(SW_BENCH OFF CACHE BOOL "")
set(nlohmann_json_DIR ${CMAKE_CURRENT_LIST_DIR}/cmake CACHE PATH "")
set(CMAKE_CXX_FLAGS_MINSIZEREL "-Oz -DNDEBUG" CACHE STRING "")
set(CMAKE_CXX_FLAGS
    "-flto -fwasm-exceptions -isystem ${CMAKE_CURRENT_LIST_DIR}/compat -Wno-deprecated-experimental-coroutine"
    CACHE STRING "")
set(CMAKE_EXE_LINKER_FLAGS "-Oz -flto -fwasm-exceptions" CACHE STRING "")
