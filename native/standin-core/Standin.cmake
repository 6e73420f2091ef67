include_guard(GLOBAL)

# ruvo_add_standin(<kebab-name> SOURCES ...): libruvo-<kebab-name>.so as a MODULE with
# hidden visibility and only its ruvo_* entry points exported, in the build's lib/ folder
# where the bindings look for it.
function(ruvo_add_standin name)
  cmake_parse_arguments(ARG "" "" "SOURCES" ${ARGN})
  set(target "ruvo-${name}")
  set(exports "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/exports.map")
  add_library(${target} MODULE ${ARG_SOURCES})
  set_target_properties(${target} PROPERTIES
    PREFIX "lib" OUTPUT_NAME "ruvo-${name}"
    LIBRARY_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/lib"
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_link_libraries(${target} PRIVATE ruvo_standin_core)
  target_link_options(${target} PRIVATE "LINKER:--version-script=${exports}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${exports}")
  vesk_warnings(${target})
endfunction()
