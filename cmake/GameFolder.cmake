# ambertiles_game_library(NAME SOURCES... DEPENDS targets...)
# Declares one game folder's static library. Game code reaches the machine only
# through engine/ and platform/ headers, so configuring fails when any source
# or header of the folder includes an SDL, GL, curl, zip, OpenSSL, libjpeg or stb header,
# or a back end (sdl/, desktop/, headless/) directly.
function(ambertiles_game_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  file(GLOB_RECURSE files CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*.h" "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  foreach(f IN LISTS files)
    file(STRINGS "${f}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]((SDL2?|GL|GLES[23]?|EGL|curl|zip|openssl|stb|jpeglib|jerror)[./_]|(sdl|desktop|headless)/)")
    if(includes)
      message(FATAL_ERROR "${f}: game code must not include ${includes}; go through engine/ or platform/")
    endif()
  endforeach()
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
endfunction()
