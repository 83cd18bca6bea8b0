# Generated content of the chosen edition: the painted scenes, icons, maps and
# titles from tools/artgen and the sounds from tools/sfxgen. Nothing here is
# committed; each world is its own command so worlds paint in parallel, and a
# command reruns only when its generator (or the title font) changes.
#
# Layout under the build folder:
#   art/world<N>/set/scene<NN>.jpg, art/world<N>/icons/icon<NN>.jpg   (NN = 00..19)
#   data/maps/map<N>.jpg, data/maps/map<N>_positions.txt             (map units: 100 px, centre origin, y up)
#   data/title/background.jpg, title.png, world<N>.png
#   data/mascot/frame<K>.png (K = 0..5), data/ui/<sprite>.png
#   data/sounds/<effect>.wav, data/music/world<N>.wav

# The editions and their world counts come from the game's own table
# (content/EditionList.h); editing it configures the build again.
set(_edition_list ${PROJECT_SOURCE_DIR}/content/EditionList.h)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_edition_list})
file(STRINGS ${_edition_list} _edition_lines REGEX "^[ \t]*[{]\"[A-Za-z]+\", *[0-9]+[}],")
set(AMBERTILES_EDITIONS "")
foreach(line IN LISTS _edition_lines)
  string(REGEX MATCH "\"([A-Za-z]+)\", *([0-9]+)" _ "${line}")
  list(APPEND AMBERTILES_EDITIONS ${CMAKE_MATCH_1})
  set(_worlds_${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
endforeach()
if(NOT AMBERTILES_EDITIONS)
  message(FATAL_ERROR "${_edition_list}: no {\"Name\", worlds} lines")
endif()
if(NOT AMBERTILES_EDITION IN_LIST AMBERTILES_EDITIONS)
  list(JOIN AMBERTILES_EDITIONS ", " _choices)
  message(FATAL_ERROR "Unknown edition '${AMBERTILES_EDITION}': choose one of ${_choices}")
endif()
set(AMBERTILES_WORLD_COUNT ${_worlds_${AMBERTILES_EDITION}})
set(AMBERTILES_TITLE_FONT /usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf CACHE FILEPATH "Rounded face used to letter the title art")

set(_art ${CMAKE_BINARY_DIR}/art)
set(_data ${CMAKE_BINARY_DIR}/data)
set(_stamps ${CMAKE_BINARY_DIR}/content-stamps)
set(_content_outputs "")
file(MAKE_DIRECTORY ${_stamps})

foreach(n RANGE 1 ${AMBERTILES_WORLD_COUNT})
  set(outs ${_stamps}/world${n}.stamp ${_data}/maps/map${n}.jpg ${_data}/maps/map${n}_positions.txt ${_data}/title/world${n}.png)
  foreach(k RANGE 0 19)
    if(k LESS 10)
      set(k "0${k}")
    endif()
    list(APPEND outs ${_art}/world${n}/set/scene${k}.jpg ${_art}/world${n}/icons/icon${k}.jpg)
  endforeach()
  add_custom_command(OUTPUT ${outs}
    COMMAND artgen world ${n} ${CMAKE_BINARY_DIR} --font ${AMBERTILES_TITLE_FONT}
    COMMAND ${CMAKE_COMMAND} -E touch ${_stamps}/world${n}.stamp
    DEPENDS artgen ${AMBERTILES_TITLE_FONT}
    COMMENT "Painting world ${n}"
    VERBATIM)
  list(APPEND _content_outputs ${outs})

  add_custom_command(OUTPUT ${_data}/music/world${n}.wav
    COMMAND sfxgen music ${n} ${_data}/music
    DEPENDS sfxgen
    COMMENT "Composing world ${n}'s music"
    VERBATIM)
  list(APPEND _content_outputs ${_data}/music/world${n}.wav)
endforeach()

set(_common ${_stamps}/common.stamp ${_data}/title/background.jpg ${_data}/title/title.png)
foreach(k RANGE 0 5)
  list(APPEND _common ${_data}/mascot/frame${k}.png)
endforeach()
foreach(s panel button_green button_blue button_orange button_red button_purple button_yellow button_grey
          coin star star_empty lock key chest_closed chest_open gate spinner_wheel spinner_arrow close
          arrow_left arrow_right check cloud icon_frame particle_sparkle particle_leaf particle_snow
          particle_bubble particle_glow particle_dust powerup_hint powerup_swap powerup_superswap
          powerup_hint_selected powerup_swap_selected powerup_superswap_selected pointer
          piggy_bank letter_tile coin_stack world_tab world_tab_disabled gate_closed gate_open
          progress_frame progress_fill next_world_sign gallery_grid spinner_frame powerup_all rays
          rays_0 rays_1 rays_2 rays_3 rays_4 rays_5 rays_6 rays_7 rays_8 rays_9
          badge_round quest_scroll key_big key_big_empty video_sign win_ribbon map_header map_footer)
  list(APPEND _common ${_data}/ui/${s}.png)
endforeach()
add_custom_command(OUTPUT ${_common}
  COMMAND artgen common ${CMAKE_BINARY_DIR} --font ${AMBERTILES_TITLE_FONT}
  COMMAND ${CMAKE_COMMAND} -E touch ${_stamps}/common.stamp
  DEPENDS artgen ${AMBERTILES_TITLE_FONT}
  COMMENT "Painting the title, mascot and interface sprites"
  VERBATIM)
list(APPEND _content_outputs ${_common})

set(_sounds ${_stamps}/sounds.stamp)
foreach(s pop treasure spend bonus woosh win win_big firework diamond tiny_woosh tap1 tap2 tap3 tap4 tap5 tap6
          unlock wood1 wood2 wood3 wood4 treasure2 treasure3 long_woosh spinner)
  list(APPEND _sounds ${_data}/sounds/${s}.wav)
endforeach()
add_custom_command(OUTPUT ${_sounds}
  COMMAND sfxgen effects ${_data}/sounds
  COMMAND ${CMAKE_COMMAND} -E touch ${_stamps}/sounds.stamp
  DEPENDS sfxgen
  COMMENT "Synthesising the sound effects"
  VERBATIM)
list(APPEND _content_outputs ${_sounds})

# Named apart from the content/ folder's library (ambertiles_content).
add_custom_target(ambertiles_art ALL DEPENDS ${_content_outputs})
