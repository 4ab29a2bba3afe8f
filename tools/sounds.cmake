# Sound-effect clips, synthesised at build time into ${HM_GENERATED_DIR}/Sounds/ by gen_sounds.
# Nothing is downloaded or checked in: the clips are rebuilt whenever the generator changes.

add_executable(gen_sounds "${CMAKE_CURRENT_LIST_DIR}/gen_sounds.cpp")
# A fixed place, so the clip test can run the generator again to check that it is deterministic.
set_target_properties(gen_sounds PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tools")

# The names the sound player loads; gen_sounds writes exactly these.
set(HM_SOUND_CLIPS
  Tap TapCancel Mining Break MgRemove MgMiss MgFault MgSuccess
  ExJump ExHit ExGet ExResult RmSet RmRemove LvUp Purchase)
set(HM_SOUND_FILES "")
foreach(clip ${HM_SOUND_CLIPS})
  list(APPEND HM_SOUND_FILES "${HM_GENERATED_DIR}/Sounds/${clip}.wav")
endforeach()

add_custom_command(
  OUTPUT ${HM_SOUND_FILES}
  COMMAND gen_sounds "${HM_GENERATED_DIR}"
  DEPENDS gen_sounds
  COMMENT "Synthesising the sound clips"
  VERBATIM)
add_custom_target(hm_sounds DEPENDS ${HM_SOUND_FILES})
add_dependencies(hm_assets hm_sounds)

# The clip test reads the generated files, so building that test on its own must make them too.
# Its target is only defined later (tests/ comes after tools/), hence the deferred call.
function(hm_sounds_before_clip_test)
  if(TARGET engine_sound_clips_test)
    add_dependencies(engine_sound_clips_test hm_sounds)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL hm_sounds_before_clip_test)
