# The fuzz targets, shared by the libFuzzer build (fuzz/CMakeLists.txt) and the seed replays of the
# normal build (tests/CMakeLists.txt). Each is name:entry source; its seeds are in corpus/<name>/ and
# its dictionary is dict/<name>.dict.
set(BRISAVEL_FUZZ_DIR ${CMAKE_CURRENT_LIST_DIR})
set(BRISAVEL_FUZZ_TARGETS
  property_list:PropertyListFuzzer.cpp
  tile_map:TileMapFuzzer.cpp
  particles:ParticleFuzzer.cpp
  physics_shapes:PhysicsShapesFuzzer.cpp
  sprite_sheet:SpriteSheetFuzzer.cpp
  replay:ReplayFuzzer.cpp)
# What the leaderboard server takes from outside, where the server is built (not in the web build): its
# requests, and a player's course file as the game's course checks read it there.
if(TARGET leaderboard)
  list(APPEND BRISAVEL_FUZZ_TARGETS server_request:ServerRequestFuzzer.cpp course_check:CourseCheckFuzzer.cpp)
endif()
set(BRISAVEL_FUZZ_TARGET_NAMES)
foreach(entry ${BRISAVEL_FUZZ_TARGETS})
  string(REPLACE ":" ";" parts ${entry})
  list(GET parts 0 name)
  list(APPEND BRISAVEL_FUZZ_TARGET_NAMES ${name})
endforeach()

# One program per target, named <prefix><name>. `main_source` is the replay driver, or "" when
# libFuzzer brings the main; `compile_option` and `link_option` may be "".
function(brisavel_fuzz_programs prefix main_source compile_option link_option)
  set(support ${prefix}support)
  add_library(${support} STATIC ${BRISAVEL_FUZZ_DIR}/FuzzFolder.cpp ${BRISAVEL_FUZZ_DIR}/FuzzInput.cpp
              ${BRISAVEL_FUZZ_DIR}/FuzzLog.cpp ${BRISAVEL_FUZZ_DIR}/FuzzScreen.cpp)
  target_compile_options(${support} PRIVATE ${BRISAVEL_WARNINGS} ${compile_option})
  target_compile_definitions(${support} PRIVATE BRISAVEL_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  target_include_directories(${support} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${support} PUBLIC engine SDL2::SDL2 SDL2_image::SDL2_image)
  # The game's replay reader, which needs nothing else of the game.
  target_sources(${support} PRIVATE ${CMAKE_SOURCE_DIR}/Classes/race/ZReplay.cpp
                 ${CMAKE_SOURCE_DIR}/Classes/race/ZReplayCodec.cpp ${CMAKE_SOURCE_DIR}/Classes/race/ZPackedReader.cpp
                 ${CMAKE_SOURCE_DIR}/Classes/race/ZPackedWriter.cpp)
  target_include_directories(${support} PUBLIC ${CMAKE_SOURCE_DIR}/Classes)
  target_compile_definitions(${support} PRIVATE BRISAVEL_VERSION="${PROJECT_VERSION}")
  foreach(entry ${BRISAVEL_FUZZ_TARGETS})
    string(REPLACE ":" ";" parts ${entry})
    list(GET parts 0 name)
    list(GET parts 1 source)
    add_executable(${prefix}${name} ${BRISAVEL_FUZZ_DIR}/${source} ${main_source})
    target_compile_options(${prefix}${name} PRIVATE ${BRISAVEL_WARNINGS} ${compile_option})
    target_link_libraries(${prefix}${name} PRIVATE ${support})
    if(name STREQUAL "server_request")
      target_link_libraries(${prefix}${name} PRIVATE leaderboard)
    elseif(name STREQUAL "course_check")
      target_link_libraries(${prefix}${name} PRIVATE game)
    endif()
    if(link_option)
      target_link_options(${prefix}${name} PRIVATE ${link_option})
    endif()
  endforeach()
endfunction()
