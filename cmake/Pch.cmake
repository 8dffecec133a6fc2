# Precompiled headers. Every source reaches the standard library and nlohmann-json through the
# engine's headers (about 140,000 lines after preprocessing): they are parsed once per build
# instead of once per file. gcc only: clang (the fuzz build) refuses a header made under other
# macro definitions, and that build is small.
option(GAME_PCH "Precompile the standard library, nlohmann-json and GoogleTest headers" ON)
set(game_pch_std
  <algorithm> <any> <array> <atomic> <cmath> <chrono> <cstdint> <cstring> <deque> <filesystem>
  <functional> <map> <memory> <mutex> <optional> <ranges> <set> <sstream> <string> <string_view>
  <tuple> <unordered_map> <unordered_set> <utility> <variant> <vector> <nlohmann/json.hpp>)
if(GAME_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND TARGET nlohmann_json::nlohmann_json
   AND NOT TARGET game_pch)
  set(anchor ${CMAKE_BINARY_DIR}/game_pch_anchor.cpp)
  file(CONFIGURE OUTPUT ${anchor} CONTENT "// Made by the build: the precompiled headers' own source.\n")
  add_library(game_pch OBJECT ${anchor})
  target_link_libraries(game_pch PRIVATE nlohmann_json::nlohmann_json)
  target_precompile_headers(game_pch PRIVATE ${game_pch_std})
  if(TARGET GTest::gmock)
    add_library(game_test_pch OBJECT ${anchor})
    target_link_libraries(game_test_pch PRIVATE nlohmann_json::nlohmann_json GTest::gtest GTest::gmock)
    target_precompile_headers(game_test_pch PRIVATE ${game_pch_std} <gtest/gtest.h> <gmock/gmock.h>)
  endif()
endif()

# TARGET compiles with the precompiled headers FROM (game_pch or game_test_pch), once.
function(game_use_pch target from)
  if(NOT TARGET ${from})
    return()
  endif()
  get_target_property(done ${target} PRECOMPILE_HEADERS_REUSE_FROM)
  if(NOT done)
    target_precompile_headers(${target} REUSE_FROM ${from})
  endif()
endfunction()
