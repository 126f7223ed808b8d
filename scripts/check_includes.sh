#!/usr/bin/env bash
# Checks who includes what, so the layers stay apart:
#   - game code (src/game) includes public engine headers only: nothing under a
#     detail/ folder or a backend folder (render/gl, audio/sdl, platform/sdl,
#     platform/headless), and no SDL, GL or Bullet header;
#   - public engine headers (the ones game code may include) include none of those
#     either, or the game would get them through the back door;
#   - engine code includes no game header.
# The app, the tests and the benchmarks pick backends and may include them.
# Usage: scripts/check_includes.sh [source root]   (default: the repository's src/)
# Prints each bad include as file:line: reason and exits 1 if there is any.
set -euo pipefail
if [ "$#" -gt 0 ]; then
  root=${1%/}
else
  cd "$(dirname "$0")/.."
  root=src
fi
if [ ! -d "$root/engine" ] || [ ! -d "$root/game" ]; then
  echo "check_includes: $root has no engine/ and game/ folders" >&2
  exit 2
fi

private='engine/([^"]*/)?detail/|engine/render/gl/|engine/audio/sdl/|engine/platform/sdl/|engine/platform/headless/'
thirdparty='<(SDL[^>]*|epoxy/[^>]*|GL/[^>]*|GLES[^>]*|bt[^>]*|Bullet[^>]*|LinearMath/[^>]*|BulletCollision/[^>]*|BulletDynamics/[^>]*)>'

bad=0
# report FILE LINE TEXT REASON
report() {
  echo "$1:$2: $4: $3"
  bad=1
}

# scan FILES... : reads "file:line:text" of every include line.
includes() {
  grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' "$@" 2>/dev/null || true
}

mapfile -t game_files < <(find "$root/game" -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
mapfile -t engine_files < <(find "$root/engine" -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
mapfile -t public_headers < <(find "$root/engine" -type f -name '*.h' | sort |
  grep -vE "/detail/|/render/gl/|/audio/sdl/|/platform/sdl/|/platform/headless/" || true)

check_layer() {
  local why=$1
  shift
  [ "$#" -gt 0 ] || return 0
  while IFS=: read -r file line text; do
    if [[ $text =~ \"($private)[^\"]*\" ]]; then
      report "$file" "$line" "$text" "$why includes an engine-private header"
    elif [[ $text =~ $thirdparty ]]; then
      report "$file" "$line" "$text" "$why includes an SDL, GL or Bullet header"
    fi
  done < <(includes "$@")
}

check_layer "game code" "${game_files[@]}"
check_layer "a public engine header" "${public_headers[@]}"

if [ "${#engine_files[@]}" -gt 0 ]; then
  while IFS=: read -r file line text; do
    if [[ $text =~ \"game/ ]]; then
      report "$file" "$line" "$text" "engine code includes a game header"
    fi
  done < <(includes "${engine_files[@]}")
fi

if [ "$bad" = 1 ]; then
  echo "check_includes: bad includes found (see above)" >&2
  exit 1
fi
echo "check_includes: ${#game_files[@]} game files and ${#engine_files[@]} engine files include only what they may"
