# Shared helpers for the project's CMake files.

# Adds every direct sub-folder of DIR that holds a CMakeLists.txt, in name order.
# vesk_add_subdirectories(dir [binary_parent]): every sub-folder of dir with a CMakeLists.txt,
# built in binary_parent/<sub> when given.
function(vesk_add_subdirectories dir)
  file(GLOB children RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}/${dir}" "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*/CMakeLists.txt")
  list(SORT children)
  foreach(child IN LISTS children)
    get_filename_component(sub "${child}" DIRECTORY)
    if(ARGC GREATER 1)
      add_subdirectory("${dir}/${sub}" "${ARGV1}/${sub}")
    else()
      add_subdirectory("${dir}/${sub}")
    endif()
  endforeach()
endfunction()

# Warnings policy for our own targets.
function(vesk_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  # g++ 12 reports false -Wrestrict overlaps inside std::string at -O2/-O3, and false
  # -Wmaybe-uninitialized on the payload of an optional that holds a class once it
  # optimises (the optimised cross leg): known compiler faults that say nothing about our code.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict -Wno-maybe-uninitialized)
  endif()
  if(VESK_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# vesk_library(name SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# A static library with its public headers in ./include.
function(vesk_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  if(ARG_SOURCES)
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}/include")
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
    vesk_warnings(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${CMAKE_CURRENT_SOURCE_DIR}/include")
    target_link_libraries(${name} INTERFACE ${ARG_PUBLIC_LIBS})
  endif()
endfunction()

# vesk_test(name SOURCES ... LIBS ... [LABEL label] [ENV k=v ...])
# A GoogleTest executable whose tests are registered one by one with CTest (as one entry
# when ENV is given), labelled LABEL (the target's name by default) and with its group.
function(vesk_test name)
  cmake_parse_arguments(ARG "" "LABEL" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main)
  vesk_warnings(${name})
  if(NOT ARG_LABEL)
    set(ARG_LABEL ${name})
  endif()
  # The group folder the suite sits in under tests/ labels every test of its folder too
  # (ctest -L sdk-core), as a folder label: discovered tests keep a single LABELS value.
  file(RELATIVE_PATH suite_path "${VESK_TESTS_ROOT}" "${CMAKE_CURRENT_SOURCE_DIR}")
  string(REGEX REPLACE "/.*" "" group "${suite_path}")
  if(group)
    set_property(DIRECTORY PROPERTY LABELS ${group})
  endif()
  if(ARG_ENV)
    # A suite with its own environment runs as one CTest entry: gtest_discover_tests
    # cannot carry a list-valued ENVIRONMENT to the tests it discovers.
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABEL}" ENVIRONMENT "${ARG_ENV}")
  else()
    gtest_discover_tests(${name} PROPERTIES LABELS "${ARG_LABEL}" DISCOVERY_TIMEOUT 60)
  endif()
endfunction()

# vesk_bench(name SOURCES ... LIBS ...)
function(vesk_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
  vesk_warnings(${name})
endfunction()
