# The desktop front-end: GLFW window with a GL ES 3 context, OpenAL sound, and its test under a
# virtual X display. Needs the renderer (gl.cmake) and GLFW and OpenAL; skipped, with a note,
# without them.
if(NOT TARGET sw_gl)
  return()
endif()
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(SW_GLFW QUIET IMPORTED_TARGET glfw3)
endif()
find_package(OpenAL QUIET)
if(NOT SW_GLFW_FOUND OR NOT OPENAL_FOUND)
  message(STATUS "Soulward: GLFW or OpenAL not found; the desktop front-end is not built "
                 "(install libglfw3-dev libopenal-dev)")
  return()
endif()

file(GLOB SW_AUDIO_AL_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/audio-openal/*.cpp)
add_library(sw_audio_openal STATIC ${SW_AUDIO_AL_SOURCES})
target_include_directories(sw_audio_openal PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(sw_audio_openal PUBLIC sw_audio ${OPENAL_LIBRARY})

file(GLOB SW_DESKTOP_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/desktop/*.cpp)
list(REMOVE_ITEM SW_DESKTOP_SOURCES ${CMAKE_SOURCE_DIR}/platform/desktop/main.cpp)
add_library(sw_desktop STATIC ${SW_DESKTOP_SOURCES})
target_link_libraries(sw_desktop PUBLIC sw_gl sw_audio_openal sw_controls sw_game ${SW_ENGINE} PkgConfig::SW_GLFW)

add_executable(soulward platform/desktop/main.cpp)
target_link_libraries(soulward PRIVATE ${SW_ALL_LIBS} sw_desktop)

if(SW_TESTS)
  file(GLOB SW_DESKTOP_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/desktop/tests/*.cpp)
  add_executable(test_desktop_gl ${SW_DESKTOP_TESTS})
  target_link_libraries(test_desktop_gl PRIVATE ${SW_ALL_LIBS} sw_desktop GTest::gtest GTest::gtest_main)
  target_compile_definitions(test_desktop_gl PRIVATE SW_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                             SW_DESKTOP_EXE="$<TARGET_FILE:soulward>")
  add_dependencies(test_desktop_gl soulward)
  # Needs a display: runs under a virtual X server, and is skipped (77) where there is none.
  add_test(NAME desktop_render
           COMMAND sh -c "command -v xvfb-run >/dev/null 2>&1 || { echo 'SKIP: xvfb-run is not installed (apt-get install xvfb)'; exit 77; }; exec xvfb-run -a -s '-screen 0 1280x1024x24' \"$0\"" $<TARGET_FILE:test_desktop_gl>
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  set_tests_properties(desktop_render PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300
                       ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endif()
