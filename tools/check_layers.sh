#!/usr/bin/env bash
# Every source folder includes only from its own layer and the layers below it:
#   platform (no SDL) <- state <- tutorial <- navigation <- mining, exchange, room <- scenes
# and platform/sdl, the SDL backend, only from platform. Prints each include that runs the
# other way and fails if there is one. Usage: check_layers.sh [source folder, default src]
set -euo pipefail
src="${1:-$(dirname "$0")/../src}"

declare -A allowed=(
  [platform]="platform"
  [platform/sdl]="platform"
  [state]="platform state"
  [tutorial]="platform state tutorial"
  [navigation]="platform state tutorial navigation"
  [mining]="platform state tutorial navigation mining"
  [exchange]="platform state tutorial navigation exchange"
  [room]="platform state tutorial navigation room"
  [scenes]="platform state tutorial navigation mining exchange room scenes"
)

faults=0
for folder in "${!allowed[@]}"; do
  [ -d "$src/$folder" ] || continue
  for file in "$src/$folder"/*.h "$src/$folder"/*.cpp; do
    [ -e "$file" ] || continue
    while IFS= read -r line; do
      target="${line#*\"}"
      target="${target%%\"*}"
      case "$target" in */*) ;; *) continue ;; esac  # a file of the same folder
      layer="${target%/*}"
      [ "$layer" = "platform/sdl" ] && [ "$folder" = "platform/sdl" ] && continue
      ok=0
      for a in ${allowed[$folder]}; do [ "$layer" = "$a" ] && ok=1; done
      if [ $ok = 0 ]; then
        echo "${file#"$src"/}: includes $target, a layer above $folder"
        faults=1
      fi
    done < <(grep -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" || true)
    if [ "$folder" = platform ] && grep -qE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<SDL' "$file"; then
      echo "${file#"$src"/}: platform includes SDL; only platform/sdl may"
      faults=1
    fi
  done
done
exit $faults
