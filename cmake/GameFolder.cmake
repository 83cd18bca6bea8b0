# ambertiles_game_library(NAME SOURCES... DEPENDS targets...)
# Declares one game folder's static library. Game code reaches the machine only
# through platform/ headers, so configuring fails when any source or header of
# the folder includes an SDL, GL, curl or zip header directly.
function(ambertiles_game_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  file(GLOB_RECURSE files CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*.h" "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  foreach(f IN LISTS files)
    file(STRINGS "${f}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](SDL|GL|GLES|GLES3|EGL|curl|zip)[./]")
    if(includes)
      message(FATAL_ERROR "${f}: game code must not include ${includes}; go through platform/")
    endif()
  endforeach()
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
endfunction()
