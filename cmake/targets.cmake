set(ZUVI_COMMON_HEADERS
  <algorithm> <array> <atomic> <chrono> <cmath> <coroutine> <deque> <filesystem> <functional> <map> <memory> <mutex>
  <optional> <ranges> <set> <span> <string> <thread> <unordered_map> <unordered_set> <variant> <vector>
  <fmt/format.h>)

# Every source file under the given folders.
function(zuvi_sources result)
  list(TRANSFORM ARGN APPEND /*.cpp OUTPUT_VARIABLE patterns)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${patterns})
  set(${result} ${sources} PARENT_SCOPE)
endfunction()

function(zuvi_use_common_settings target)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE dependencies)
  if(NOT target STREQUAL "runtime")
    target_precompile_headers(${target} REUSE_FROM runtime)
  endif()
endfunction()

# zuvi_library(<name> <folder>...): a tool's main.cpp is left to its executable.
function(zuvi_library name)
  zuvi_sources(sources ${ARGN})
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  add_library(${name} OBJECT ${sources})
  zuvi_use_common_settings(${name})
endfunction()

# zuvi_executable(<name> [SOURCES <file>...] [FOLDERS <folder>...] USES <library>...)
function(zuvi_executable name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;FOLDERS;USES")
  if(arg_FOLDERS)
    zuvi_sources(found ${arg_FOLDERS})
  endif()
  add_executable(${name} ${arg_SOURCES} ${found})
  zuvi_use_common_settings(${name})
  target_link_libraries(${name} PRIVATE ${arg_USES})
  if(ZUVI_SANITIZERS)
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/sanitizer_options.cpp)
  endif()
endfunction()
