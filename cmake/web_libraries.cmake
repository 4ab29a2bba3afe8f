# The browser build's libraries: SDL2 and its family, freetype, Box2D and SQLite, built for
# wasm by tools/web/wasm_deps.sh into HM_WASM_PREFIX. They get the target names the desktop
# build finds through pkg-config and CMake, so the rest of the build is the same for both.

set(HM_WASM_PREFIX "" CACHE PATH "Where tools/web/wasm_deps.sh installed the wasm libraries")
if(NOT EXISTS "${HM_WASM_PREFIX}/complete")
  message(FATAL_ERROR "HM_WASM_PREFIX (${HM_WASM_PREFIX}) holds no finished wasm libraries: "
    "build them with tools/web/wasm_deps.sh (make web does)")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${HM_WASM_PREFIX}")
list(APPEND CMAKE_PREFIX_PATH "${HM_WASM_PREFIX}")

find_package(box2d CONFIG REQUIRED)

# The static libraries by their files: SDL2_image's CMake package asks for libpng even when its
# built-in PNG reader is used, and nothing else here needs their packages.
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
foreach(lib SDL2_image SDL2_ttf SDL2_mixer freetype SDL2)
  add_library(hm_wasm_${lib} STATIC IMPORTED)
  set_target_properties(hm_wasm_${lib} PROPERTIES IMPORTED_LOCATION "${HM_WASM_PREFIX}/lib/lib${lib}.a")
  target_link_libraries(PkgConfig::SDL2 INTERFACE hm_wasm_${lib})
endforeach()
# Not as a system folder: those come after the toolchain's own SDL 1 headers, which must not be seen.
target_include_directories(PkgConfig::SDL2 INTERFACE "${HM_WASM_PREFIX}/include/SDL2")
set_target_properties(PkgConfig::SDL2 PROPERTIES IMPORTED_NO_SYSTEM ON)

add_library(SQLite::SQLite3 STATIC IMPORTED)
set_target_properties(SQLite::SQLite3 PROPERTIES
  IMPORTED_LOCATION "${HM_WASM_PREFIX}/lib/libsqlite3.a"
  INTERFACE_INCLUDE_DIRECTORIES "${HM_WASM_PREFIX}/include")

# nlohmann-json is headers only: the desktop package's headers serve, without the rest of the
# host's include folder (its C library must not be seen by the wasm compiler).
find_path(HM_NLOHMANN_DIR nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(HM_NLOHMANN_COPY "${CMAKE_BINARY_DIR}/nlohmann-include")
file(COPY "${HM_NLOHMANN_DIR}/nlohmann" DESTINATION "${HM_NLOHMANN_COPY}")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${HM_NLOHMANN_COPY}")

# No threads in the browser: nothing needs SharedArrayBuffer or cross-origin isolation.
add_library(Threads::Threads INTERFACE IMPORTED)

# The game's error paths throw and catch (nlohmann's parse errors among them).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# This toolchain's coroutine traits are the deprecated experimental ones (platform/coroutine.h).
add_compile_options(-Wno-deprecated-experimental-coroutine)

# The sprite loader rasterises on the frame thread here, and the libraries are linked in, not
# opened on their first call.
set(HM_WORKER_THREADS OFF CACHE BOOL "Rasterise sprites ahead on worker threads" FORCE)
set(HM_LATE_SDL_LIBRARIES OFF CACHE BOOL "Load SDL_image, SDL_ttf and SDL_mixer on their first call"
  FORCE)
