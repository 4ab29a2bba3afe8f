# The game's font cut down to the characters the game can show (tools/font_subset.py), made at
# build time into ${HM_FONT_SUBSET}. The desktop game keeps the whole system font; the browser
# build ships this file in its place (under the same file name, so the font lookup finds it).

set(HM_FULL_FONT "/usr/share/fonts/truetype/motoya-l-maruberi/MTLmr3m.ttf"
  CACHE FILEPATH "The game's font (fonts-motoya-l-maruberi)")
set(HM_FONT_SUBSET "${HM_GENERATED_DIR}/Fonts/MTLmr3m.ttf")

# Debian's fontTools belongs to Debian's own interpreter, which a python3 earlier on PATH
# (a virtual environment, say) may not see.
find_program(HM_PYTHON3 NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT HM_PYTHON3)
  find_program(HM_PYTHON3 NAMES python3 REQUIRED)
endif()
execute_process(COMMAND "${HM_PYTHON3}" -c "import fontTools.subset"
  RESULT_VARIABLE hm_fonttools_missing OUTPUT_QUIET ERROR_QUIET)
if(hm_fonttools_missing)
  message(FATAL_ERROR "${HM_PYTHON3} cannot import fontTools: install python3-fonttools (make deps)")
endif()
if(NOT EXISTS "${HM_FULL_FONT}")
  message(FATAL_ERROR "${HM_FULL_FONT} is missing: install fonts-motoya-l-maruberi (make deps)")
endif()

# Every file the texts come from: a new text anywhere rebuilds the subset.
file(GLOB_RECURSE HM_TEXT_SOURCES CONFIGURE_DEPENDS
  "${CMAKE_SOURCE_DIR}/src/*.cpp" "${CMAKE_SOURCE_DIR}/src/*.h"
  "${CMAKE_SOURCE_DIR}/resources/*.json")
set(HM_FONT_SUBSET_ARGS
  --font "${HM_FULL_FONT}" --sources "${CMAKE_SOURCE_DIR}/src"
  --resources "${CMAKE_SOURCE_DIR}/resources")

add_custom_command(
  OUTPUT "${HM_FONT_SUBSET}"
  COMMAND "${HM_PYTHON3}" "${CMAKE_CURRENT_LIST_DIR}/font_subset.py" build
    ${HM_FONT_SUBSET_ARGS} --out "${HM_FONT_SUBSET}"
  DEPENDS "${CMAKE_CURRENT_LIST_DIR}/font_subset.py" "${HM_FULL_FONT}" ${HM_TEXT_SOURCES}
  COMMENT "Cutting the font down to the game's characters"
  VERBATIM)
add_custom_target(hm_font_subset DEPENDS "${HM_FONT_SUBSET}")
add_dependencies(hm_assets hm_font_subset)

# For the browser build's packaging and the subset's check (tests/).
set(HM_FONT_SUBSET "${HM_FONT_SUBSET}" PARENT_SCOPE)
set(HM_FONT_SUBSET_ARGS "${HM_FONT_SUBSET_ARGS}" PARENT_SCOPE)
