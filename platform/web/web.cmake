# The browser front-end, built only by the emscripten toolchain (see platform/web/build.sh).
if(NOT EMSCRIPTEN)
  return()
endif()

set(SW_WEB_DIR ${CMAKE_SOURCE_DIR}/platform/web)
set(SW_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf CACHE FILEPATH "Font the web build's font is cut from")
set(SW_WEB_SITE ${CMAKE_BINARY_DIR}/site)

# The page downloads only the glyphs the font atlas bakes: a few percent of the font.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(SW_WEB_FONT_CUT ${CMAKE_BINARY_DIR}/fonts/DejaVuSans.ttf)
set(SW_GLYPHS ${CMAKE_SOURCE_DIR}/platform/gl/FontAtlasGlyphs.h)
file(GLOB_RECURSE SW_WEB_CONTENT CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
add_custom_command(OUTPUT ${SW_WEB_FONT_CUT}
  COMMAND ${Python3_EXECUTABLE} ${SW_WEB_DIR}/subset_font.py ${SW_WEB_FONT} ${SW_WEB_FONT_CUT} ${SW_GLYPHS}
          ${CMAKE_SOURCE_DIR}/content
  DEPENDS ${SW_WEB_FONT} ${SW_GLYPHS} ${SW_WEB_DIR}/subset_font.py ${SW_WEB_CONTENT}
  COMMENT "Cutting the font down to the baked glyphs")
add_custom_target(soulward_web_font DEPENDS ${SW_WEB_FONT_CUT})

# One OpenAL sound output for the desktop and the browser (there it plays through WebAudio), and
# the desktop's keys.
file(GLOB SW_WEB_SRCS CONFIGURE_DEPENDS ${SW_WEB_DIR}/*.cpp ${CMAKE_SOURCE_DIR}/platform/audio-openal/*.cpp)
add_executable(soulward_web ${SW_WEB_SRCS})
target_link_libraries(soulward_web PRIVATE ${SW_ALL_LIBS} sw_controls)
if(TARGET sw_gl)
  target_link_libraries(soulward_web PRIVATE sw_gl)
endif()
set_target_properties(soulward_web PROPERTIES OUTPUT_NAME soulward SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${SW_WEB_SITE})

# Relink when level data, the font or the page's script changes: they are packed into the build.
add_dependencies(soulward_web soulward_web_font)
set_property(TARGET soulward_web PROPERTY LINK_DEPENDS "${SW_WEB_CONTENT};${SW_WEB_DIR}/pre.js;${SW_WEB_FONT_CUT}")

target_link_options(soulward_web PRIVATE
  -sENVIRONMENT=web
  -sMALLOC=emmalloc
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=33554432
  -sMIN_WEBGL_VERSION=2
  -sMAX_WEBGL_VERSION=2
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString
  -sEXIT_RUNTIME=0
  -lopenal
  -lidbfs.js
  --pre-js ${SW_WEB_DIR}/pre.js
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
  "SHELL:--preload-file ${SW_WEB_FONT_CUT}@/fonts/DejaVuSans.ttf")

add_custom_command(TARGET soulward_web POST_BUILD
  COMMAND ${CMAKE_COMMAND} -DPAGE=${SW_WEB_DIR}/index.html -DCODE=${SW_WEB_SITE}/soulward.wasm
          -DOUT=${SW_WEB_SITE}/index.html -P ${SW_WEB_DIR}/page.cmake)
