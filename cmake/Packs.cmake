# Content packs from the generated art. For each art world: a set pack with
# its 20 scene pictures and an icons pack with their icons, built by packtool
# (deterministic, so the same art gives the same version). Their versions and
# the map positions become generated/BuiltContent.cpp, compiled into the
# content library, so the editions carry exactly the versions that were built.
# editionpacks then names the packs after the chosen edition and puts world
# 1's into the read-only data folder and the others into the folder the
# content server serves. The built-in art set ("set/"), the live effects
# ("Live/") are copied into the data folder as well. The pictures come from
# cmake/Content.cmake (art/world<N>/set/scene<NN>.jpg, icons/icon<NN>.jpg).
set(AMBERTILES_ART_WORLDS ${AMBERTILES_WORLD_COUNT})  # from cmake/Content.cmake
set(AMBERTILES_ART_DIR ${CMAKE_BINARY_DIR}/art)
set(AMBERTILES_DATA_DIR ${CMAKE_BINARY_DIR}/data)
set(AMBERTILES_PACKS_DIR ${CMAKE_BINARY_DIR}/packs)
set(AMBERTILES_ZIPS_DIR ${CMAKE_BINARY_DIR}/content/ambertiles-zips)
set(AMBERTILES_BUILT_CONTENT_CPP ${CMAKE_BINARY_DIR}/generated/BuiltContent.cpp)

set(_pack_outputs "")
set(_version_files "")
set(_position_files "")
foreach(n RANGE 1 ${AMBERTILES_ART_WORLDS})
  math(EXPR first "(${n} - 1) * 20")
  foreach(kind set icons)
    set(pictures "")
    foreach(k RANGE 0 19)
      if(k LESS 10)
        set(k "0${k}")
      endif()
      if(kind STREQUAL "set")
        list(APPEND pictures ${AMBERTILES_ART_DIR}/world${n}/set/scene${k}.jpg)
      else()
        list(APPEND pictures ${AMBERTILES_ART_DIR}/world${n}/icons/icon${k}.jpg)
      endif()
    endforeach()
    string(REPLACE ";" "|" picture_arg "${pictures}")
    set(pack ${AMBERTILES_PACKS_DIR}/world${n}${kind}.pack)
    set(version ${AMBERTILES_PACKS_DIR}/world${n}${kind}.version)
    add_custom_command(OUTPUT ${pack} ${version}
      COMMAND ${CMAKE_COMMAND} -DPACKTOOL=$<TARGET_FILE:packtool> -DKIND=${kind} -DFIRST=${first}
              -DPICTURES=${picture_arg} -DSTAGE=${AMBERTILES_PACKS_DIR}/stage-world${n}${kind}
              -DOUT=${pack} -DVERSION_FILE=${version} -P ${PROJECT_SOURCE_DIR}/cmake/BuildPack.cmake
      DEPENDS ${pictures} packtool ${PROJECT_SOURCE_DIR}/cmake/BuildPack.cmake
      COMMENT "Packing world ${n} ${kind}"
      VERBATIM)
    list(APPEND _pack_outputs ${pack})
    list(APPEND _version_files ${version})
  endforeach()
  list(APPEND _position_files ${AMBERTILES_DATA_DIR}/maps/map${n}_positions.txt)
endforeach()

add_custom_command(OUTPUT ${AMBERTILES_BUILT_CONTENT_CPP}
  COMMAND ${CMAKE_COMMAND} -DOUT=${AMBERTILES_BUILT_CONTENT_CPP} -DWORLDS=${AMBERTILES_ART_WORLDS}
          -DVERSIONS=${AMBERTILES_PACKS_DIR} -DPOSITIONS=${AMBERTILES_DATA_DIR}/maps
          -P ${PROJECT_SOURCE_DIR}/cmake/WriteBuiltContent.cmake
  DEPENDS ${_version_files} ${_position_files} ${PROJECT_SOURCE_DIR}/cmake/WriteBuiltContent.cmake
  COMMENT "Writing the built content's versions and map positions"
  VERBATIM)

# The built-in art set: world 1's pictures as "set/<n>.jpg", its menu picture
# and definition; the live effect descriptions as "Live/<name>.txt".
set(_resource_outputs "")
foreach(n RANGE 0 19)
  set(k ${n})
  if(n LESS 10)
    set(k "0${n}")
  endif()
  add_custom_command(OUTPUT ${AMBERTILES_DATA_DIR}/set/${n}.jpg
    COMMAND ${CMAKE_COMMAND} -E copy ${AMBERTILES_ART_DIR}/world1/set/scene${k}.jpg ${AMBERTILES_DATA_DIR}/set/${n}.jpg
    DEPENDS ${AMBERTILES_ART_DIR}/world1/set/scene${k}.jpg VERBATIM)
  list(APPEND _resource_outputs ${AMBERTILES_DATA_DIR}/set/${n}.jpg)
endforeach()
# The menu picture of the built-in set is the title background.
add_custom_command(OUTPUT ${AMBERTILES_DATA_DIR}/set/menu.jpg
  COMMAND ${CMAKE_COMMAND} -E copy ${AMBERTILES_DATA_DIR}/title/background.jpg ${AMBERTILES_DATA_DIR}/set/menu.jpg
  DEPENDS ${AMBERTILES_DATA_DIR}/title/background.jpg VERBATIM)
list(APPEND _resource_outputs ${AMBERTILES_DATA_DIR}/set/menu.jpg)
file(GLOB _content_resources CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/content/resources
     ${PROJECT_SOURCE_DIR}/content/resources/set/* ${PROJECT_SOURCE_DIR}/content/resources/Live/*)
foreach(r IN LISTS _content_resources)
  add_custom_command(OUTPUT ${AMBERTILES_DATA_DIR}/${r}
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/content/resources/${r} ${AMBERTILES_DATA_DIR}/${r}
    DEPENDS ${PROJECT_SOURCE_DIR}/content/resources/${r} VERBATIM)
  list(APPEND _resource_outputs ${AMBERTILES_DATA_DIR}/${r})
endforeach()

add_custom_target(ambertiles_world_packs DEPENDS ${_pack_outputs} ${AMBERTILES_BUILT_CONTENT_CPP} ${_resource_outputs})
add_dependencies(ambertiles_world_packs ambertiles_art)

# Named and placed for the chosen edition; cheap, so it runs on every build.
add_custom_target(ambertiles_edition_packs ALL
  COMMAND editionpacks ${AMBERTILES_PACKS_DIR} ${AMBERTILES_DATA_DIR} ${AMBERTILES_ZIPS_DIR}
  DEPENDS editionpacks ambertiles_world_packs
  COMMENT "Placing the ${AMBERTILES_EDITION} edition's packs"
  VERBATIM)
