# The libraries of the web build, found by the top-level build files in scripts/web-libraries' cache
# prefix (CMAKE_PREFIX_PATH): their static CMake targets get the names the desktop build's packages
# give, so the rest of the build files are the same for both.
foreach(name SDL2 SDL2_image SDL2_ttf SDL2_mixer)
  if(NOT TARGET ${name}::${name})
    add_library(${name}::${name} ALIAS ${name}::${name}-static)
  endif()
endforeach()

# Exceptions stay off in our code, but the standard library and GoogleTest are built with them, so the
# test programs are too. The page has neither a test nor a catch: without them its calls need no
# exception wrappers (45 KB less code with gzip).
if(BRISAVEL_TESTS)
  add_compile_options(-fexceptions)
  add_link_options(-fexceptions)
endif()
# Node runs the test programs at build time (test discovery) and under ctest; node 20's fetch cannot
# read a local .wasm, so it is turned off.
set(CMAKE_CROSSCOMPILING_EMULATOR "node;--no-experimental-fetch" CACHE STRING "" FORCE)
# No benchmarks and no fuzzing on the web; the tests run under node with the host's file system.
set(BRISAVEL_BENCH OFF CACHE BOOL "" FORCE)
set(BRISAVEL_FUZZ OFF CACHE BOOL "" FORCE)

# The runtime functions that SDL's inline JavaScript calls (see web/sdl-needs.js).
set(BRISAVEL_WEB_SDL_JS "--js-library=${CMAKE_SOURCE_DIR}/web/sdl-needs.js"
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[brisavelSdlNeeds]")

# The page's program: the content of `assets` (web/stage-assets.py's lighter copy) as a preloaded
# package, the data folder in the browser's storage.
function(brisavel_web_program target assets)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  target_link_libraries(${target} PRIVATE SDL2_mixer::SDL2_mixer AnalyticsFlurry)
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sFORCE_FILESYSTEM=1 -lidbfs.js ${BRISAVEL_WEB_SDL_JS}
    -sEXPORTED_RUNTIME_METHODS=[FS,IDBFS,addRunDependency,removeRunDependency,ccall,UTF8ToString]
    "--preload-file=${assets}@/assets"
    "--pre-js=${CMAKE_SOURCE_DIR}/web/storage.js")
endfunction()

# Test programs read the source tree's data and assets where they are: node's own file system, on which
# dup() and dup2() share the host's descriptor (web/node-descriptors.js).
function(brisavel_web_test_program target)
  target_link_libraries(${target} PRIVATE SDL2_mixer::SDL2_mixer AnalyticsFlurry)
  target_link_options(${target} PRIVATE -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=128MB ${BRISAVEL_WEB_SDL_JS}
    -sNODERAWFS=1 -sEXIT_RUNTIME=1 "--js-library=${CMAKE_SOURCE_DIR}/web/node-descriptors.js")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/node-descriptors.js)
endfunction()
