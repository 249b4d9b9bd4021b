# The JSON library is header-only, so the browser build uses the host's headers. Only the
# library's own folder is put on the include path: the rest of the host's /usr/include must never
# reach the browser compiler.
find_path(SW_HOST_JSON_INCLUDE nlohmann/json.hpp PATHS /usr/include /usr/local/include
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT SW_HOST_JSON_INCLUDE)
  set(nlohmann_json_FOUND FALSE)
  return()
endif()
set(_sw_json_dir ${CMAKE_BINARY_DIR}/web-deps/include)
file(MAKE_DIRECTORY ${_sw_json_dir})
file(CREATE_LINK ${SW_HOST_JSON_INCLUDE}/nlohmann ${_sw_json_dir}/nlohmann SYMBOLIC)
if(NOT TARGET nlohmann_json::nlohmann_json)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${_sw_json_dir})
endif()
