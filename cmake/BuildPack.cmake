# cmake -P script: packs one art world's pictures with packtool.
#   PACKTOOL      the packtool executable
#   KIND          "set" or "icons" (the folder inside the pack)
#   FIRST         global number of the first picture (world index x 20)
#   PICTURES      the pictures in scene order, '|'-separated
#   STAGE         a scratch folder (emptied)
#   OUT           the pack file to write
#   VERSION_FILE  where the printed version goes
# Inside the pack, picture k is "<KIND>/<FIRST + k>.jpg": the global scene
# number, which is what the game's lookup tries first.
foreach(v PACKTOOL KIND FIRST PICTURES STAGE OUT VERSION_FILE)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "BuildPack: ${v} is not set")
  endif()
endforeach()
file(REMOVE_RECURSE "${STAGE}")
file(MAKE_DIRECTORY "${STAGE}/${KIND}")
set(n ${FIRST})
string(REPLACE "|" ";" PICTURES "${PICTURES}")
foreach(p IN LISTS PICTURES)
  get_filename_component(ext "${p}" LAST_EXT)
  string(TOLOWER "${ext}" ext)
  file(COPY_FILE "${p}" "${STAGE}/${KIND}/${n}${ext}")
  math(EXPR n "${n} + 1")
endforeach()
execute_process(COMMAND "${PACKTOOL}" build "${STAGE}" "${OUT}"
  OUTPUT_VARIABLE version ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "packtool could not build ${OUT}: ${err}")
endif()
string(STRIP "${version}" version)
file(WRITE "${VERSION_FILE}" "${version}\n")
file(REMOVE_RECURSE "${STAGE}")
