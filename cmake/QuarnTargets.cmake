# One static library per source folder, one test executable per test folder.

set(QUARN_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wconversion)
if(QUARN_WERROR)
  list(APPEND QUARN_WARNINGS -Werror)
endif()
# GCC 12 at -O3 reports overlapping copies inside std::string's own operator+ (its bug 105651).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND QUARN_WARNINGS -Wno-restrict)
endif()

# quarn_library(<name> DIR <folder> [EXCLUDE <files...>] [DEPS <targets...>])
# Builds every .cpp under src/<folder> (less the excluded paths, relative to src/) into quarn_<name>.
function(quarn_library name)
  cmake_parse_arguments(ARG "" "DIR" "EXCLUDE;DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${ARG_DIR}/*.cpp)
  foreach(excluded ${ARG_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/src/${excluded})
  endforeach()
  if(NOT sources)
    # A folder with headers only (or none yet).
    add_library(quarn_${name} INTERFACE)
    target_include_directories(quarn_${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(quarn_${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(quarn_${name} STATIC ${sources})
  target_include_directories(quarn_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_compile_options(quarn_${name} PRIVATE ${QUARN_WARNINGS})
  target_link_libraries(quarn_${name} PUBLIC ${ARG_DEPS})
endfunction()

# quarn_tests(<folder> [DEPS <targets...>] [LABELS <labels...>])
# Builds every .cpp under tests/<folder> into one GoogleTest executable.
function(quarn_tests folder)
  cmake_parse_arguments(ARG "" "" "DEPS;LABELS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  string(REPLACE "/" "_" exe tests_${folder})
  add_executable(${exe} ${sources})
  target_include_directories(${exe} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_compile_options(${exe} PRIVATE ${QUARN_WARNINGS})
  target_compile_definitions(${exe} PRIVATE
    QUARN_TEST_FIXTURES="${CMAKE_SOURCE_DIR}/tests/fixtures"
    QUARN_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  target_link_libraries(${exe} PRIVATE ${ARG_DEPS} GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${exe} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${folder};${ARG_LABELS}"
    ENVIRONMENT "QUARN_DATA_DIR=${QUARN_GENERATED_DATA_DIR}")
endfunction()

# quarn_bench(<name> <sources...> DEPS <targets...>)
# Builds bench/<sources> into bench_<name>, one of the target `benchmarks`.
function(quarn_bench name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_executable(bench_${name} ${ARG_UNPARSED_ARGUMENTS})
  target_include_directories(bench_${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/bench)
  target_compile_options(bench_${name} PRIVATE ${QUARN_WARNINGS})
  target_link_libraries(bench_${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  add_dependencies(benchmarks bench_${name})
endfunction()
