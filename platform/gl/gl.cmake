# The GL ES 3 / WebGL2 renderer, shared by the desktop and web front-ends. Skipped, with a note,
# where no GLES library is installed, so that headless builds need nothing of it.
set(SW_STB_DIR "/usr/include/stb" CACHE PATH "Folder with stb_truetype.h and stb_image_write.h")
if(EMSCRIPTEN)
  set(SW_GLES_LIB "")
else()
  find_library(SW_GLES_LIB GLESv2)
  find_path(SW_GLES_INCLUDE GLES3/gl3.h)
  if(NOT SW_GLES_LIB OR NOT SW_GLES_INCLUDE OR NOT EXISTS ${SW_STB_DIR}/stb_truetype.h)
    message(STATUS "Soulward: GLES 3 or stb headers not found; the renderer and desktop front-end are not built "
                   "(install libgles-dev libstb-dev)")
    return()
  endif()
endif()

file(GLOB SW_GL_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/gl/*.cpp)
add_library(sw_gl STATIC ${SW_GL_SOURCES})
target_include_directories(sw_gl PUBLIC ${CMAKE_SOURCE_DIR})
target_include_directories(sw_gl SYSTEM PUBLIC ${SW_STB_DIR})
target_link_libraries(sw_gl PUBLIC sw_core sw_render sw_anim sw_ui ${SW_GLES_LIB})
