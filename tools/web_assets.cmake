# What the browser build ships beside the game's own resources, made at build time under
# ${HM_WEB_ASSET_DIR}: the home-screen icons (gen_icons, from the start-up screen's art) and the
# sound clips in Ogg Vorbis (oggenc, from the WAV clips gen_sounds writes), which the sound
# player prefers where both are present.

set(HM_WEB_ASSET_DIR "${HM_GENERATED_DIR}/web")
set(HM_WEB_ASSET_DIR "${HM_WEB_ASSET_DIR}" PARENT_SCOPE)

add_executable(gen_icons "${CMAKE_CURRENT_LIST_DIR}/gen_icons.cpp")
target_link_libraries(gen_icons PRIVATE PkgConfig::SDL2)
set(HM_WEB_ICONS "")
foreach(icon icon-192 icon-512 maskable-192 maskable-512 apple-touch-icon)
  list(APPEND HM_WEB_ICONS "${HM_WEB_ASSET_DIR}/icons/${icon}.png")
endforeach()
add_custom_command(
  OUTPUT ${HM_WEB_ICONS}
  COMMAND gen_icons "${HM_RESOURCE_DIR}" "${HM_WEB_ASSET_DIR}/icons"
  DEPENDS gen_icons "${HM_RESOURCE_DIR}/Sprites/Title/BG_StartUp.svg"
    "${HM_RESOURCE_DIR}/Sprites/Title/StartUp_Art.svg"
  COMMENT "Drawing the home-screen icons"
  VERBATIM)
add_custom_target(hm_web_icons DEPENDS ${HM_WEB_ICONS})
add_dependencies(hm_assets hm_web_icons)

find_program(HM_OGGENC oggenc)
if(NOT HM_OGGENC)
  message(FATAL_ERROR "oggenc is missing: install vorbis-tools (make deps)")
endif()
set(HM_WEB_SOUND_FILES "")
foreach(clip ${HM_SOUND_CLIPS})
  set(ogg "${HM_WEB_ASSET_DIR}/Sounds/${clip}.ogg")
  list(APPEND HM_WEB_SOUND_FILES "${ogg}")
  # A fixed stream serial number, so the same clip always gives the same file.
  add_custom_command(
    OUTPUT "${ogg}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${HM_WEB_ASSET_DIR}/Sounds"
    COMMAND "${HM_OGGENC}" --quiet --quality 4 --serial 1
      -o "${ogg}" "${HM_GENERATED_DIR}/Sounds/${clip}.wav"
    DEPENDS "${HM_GENERATED_DIR}/Sounds/${clip}.wav"
    VERBATIM)
endforeach()
add_custom_target(hm_web_sounds DEPENDS ${HM_WEB_SOUND_FILES})
add_dependencies(hm_web_sounds hm_sounds)
add_dependencies(hm_assets hm_web_sounds)
