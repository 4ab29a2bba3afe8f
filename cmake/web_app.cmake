# The browser build of the game: hamster-mine.js and .wasm, the packed resources, clips and
# font (hamster-mine.data) and the page from web/, all in the build folder, which is the site.

# What SDL's own JavaScript (sound) calls into; the toolchain's SDL port would add these. In a
# file, as their names start with '$', which no shell must see.
set(HM_WEB_JS_FUNCS "${CMAKE_BINARY_DIR}/sdl_js_functions.json")
file(WRITE "${HM_WEB_JS_FUNCS}" "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")

add_executable(hamster-mine src/web_main.cpp)
target_link_libraries(hamster-mine PRIVATE hm_scenes hm_sdl)
add_dependencies(hamster-mine hm_assets)
set_target_properties(hamster-mine PROPERTIES SUFFIX ".js")
target_link_options(hamster-mine PRIVATE
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sENVIRONMENT=web
  -sEXPORTED_FUNCTIONS=_main,_hm_automation,_hm_page_hidden,_hm_page_left
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${HM_WEB_JS_FUNCS}"
  -sEXPORTED_RUNTIME_METHODS=ccall,FS,IDBFS,addRunDependency,removeRunDependency
  -lidbfs.js
  "--js-library=${CMAKE_SOURCE_DIR}/src/platform/sdl/web_library.js"
  "--preload-file=${HM_RESOURCE_DIR}@/resources"
  "--preload-file=${HM_GENERATED_DIR}/web/Sounds@/generated/Sounds"
  "--preload-file=${HM_GENERATED_DIR}/Fonts/MTLmr3m.ttf@/fonts/MTLmr3m.ttf")
# The packed file changes with any of them; the link does not know that by itself.
file(GLOB_RECURSE HM_PACKED CONFIGURE_DEPENDS "${HM_RESOURCE_DIR}/*"
  "${HM_GENERATED_DIR}/web/Sounds/*")
set_property(TARGET hamster-mine APPEND PROPERTY LINK_DEPENDS ${HM_PACKED}
  "${HM_GENERATED_DIR}/Fonts/MTLmr3m.ttf" "${CMAKE_SOURCE_DIR}/src/platform/sdl/web_library.js")

# The page and what it serves beside the game (the privacy page opens as a page of the site;
# the home-screen icons are the manifest's).
file(GLOB HM_WEB_PAGE CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/web/*")
list(FILTER HM_WEB_PAGE EXCLUDE REGEX "/(sw|page)\\.js$")  # written by the offline step below
set(HM_WEB_COPIES "")
foreach(f ${HM_WEB_PAGE} "${HM_RESOURCE_DIR}/privacy.html")
  get_filename_component(name ${f} NAME)
  add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/${name}"
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${f}" "${CMAKE_BINARY_DIR}/${name}"
    DEPENDS "${f}" VERBATIM)
  list(APPEND HM_WEB_COPIES "${CMAKE_BINARY_DIR}/${name}")
endforeach()
add_custom_target(hm_web_page ALL DEPENDS ${HM_WEB_COPIES}
  COMMAND ${CMAKE_COMMAND} -E copy_directory "${HM_GENERATED_DIR}/web/icons"
    "${CMAKE_BINARY_DIR}/icons")

# Last, the site made ready to serve (tools/web_offline.py): the service worker that keeps this
# build for offline play, a brotli and a gzip copy of every file that shrinks, and the size of
# the first download, which fails the build over 2.5 MB as sent.
set(HM_WEB_SHIPPED index.html page.js manifest.webmanifest privacy.html icons
  hamster-mine.js hamster-mine.wasm hamster-mine.data)
find_program(HM_PYTHON3 NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
file(GLOB HM_WEB_ICONS CONFIGURE_DEPENDS "${HM_GENERATED_DIR}/web/icons/*.png")
add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/web-offline.json"
  COMMAND "${HM_PYTHON3}" "${CMAKE_SOURCE_DIR}/tools/web_offline.py" "${CMAKE_BINARY_DIR}"
    ${HM_WEB_SHIPPED} --template "${CMAKE_SOURCE_DIR}/web/sw.js"
    --page "${CMAKE_SOURCE_DIR}/web/page.js" --budget 2500000
    --report "${CMAKE_BINARY_DIR}/web-offline.json"
  DEPENDS hamster-mine ${HM_WEB_COPIES} "${CMAKE_SOURCE_DIR}/web/sw.js"
    "${CMAKE_SOURCE_DIR}/web/page.js" "${CMAKE_SOURCE_DIR}/tools/web_offline.py" ${HM_WEB_ICONS}
  BYPRODUCTS "${CMAKE_BINARY_DIR}/sw.js" "${CMAKE_BINARY_DIR}/page.js"
  COMMENT "Readying the site: service worker, compressed copies, size"
  VERBATIM)
add_custom_target(hm_web_offline ALL DEPENDS "${CMAKE_BINARY_DIR}/web-offline.json")
add_dependencies(hm_web_offline hm_web_page)
