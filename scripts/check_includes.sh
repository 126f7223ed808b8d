#!/usr/bin/env bash
# Checks who includes what, so the layers stay apart:
#   - game code (src/game) includes public engine headers only: nothing under a
#     detail/ folder or a backend folder (desktop/gl, desktop/sdl, platform/headless,
#     platform/jni), no SDL, GL, Bullet or JNI header, and nothing of the rooms that run the game (loop,
#     desktop);
#   - public engine headers (the ones game code may include) include none of those
#     either, or the game would get them through the back door;
#   - engine code includes no game header;
#   - the engine's rooms (the folders under src/engine) form layers, and a file includes
#     only its own room and rooms of lower layers:
#       0 core              objects, lifecycle, clock, math, log
#       1 io                files, the store, resources (logs through core)
#       2 physics render audio
#       3 platform          input, the host, the platform interface (the headless
#                           platform carries the null audio device)
#       4 ui                canvases face the camera; the event system takes input's events
#       5 loop desktop      the frame loop; the desktop host with its window, GL
#                           renderer, sound device and advertisement stand-ins
#     Rooms of one layer include none of each other. A room missing from the table is
#     reported, so a new folder gets its place.
#   - the game's rooms include downwards only, .cpp files too. From the bottom:
#     data (save record, tables, rules); platform (sound, host bridge); the match
#     (core, units, field, dice: the match manager and the parts it drives, which still
#     read each other); ai (opponent, assist player); ui (screens); scenes (builders)
#     and driver (autoplay). A room below learns of what happened above it through what
#     it records or announces (a flag, an event hook), never by including it.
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

private='engine/([^"]*/)?detail/|engine/desktop/gl/|engine/desktop/sdl/|engine/desktop/sdl/|engine/platform/headless/|engine/platform/jni/'
thirdparty='<(jni\.h|SDL[^>]*|epoxy/[^>]*|GL/[^>]*|GLES[^>]*|bt[^>]*|Bullet[^>]*|LinearMath/[^>]*|BulletCollision/[^>]*|BulletDynamics/[^>]*)>'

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
  grep -vE "/detail/|/desktop/gl/|/desktop/sdl/|/platform/headless/|/platform/jni/" || true)

check_layer() {
  local why=$1
  shift
  [ "$#" -gt 0 ] || return 0
  while IFS=: read -r file line text; do
    if [[ $text =~ \"($private)[^\"]*\" ]]; then
      report "$file" "$line" "$text" "$why includes an engine-private header"
    elif [[ $text =~ $thirdparty ]]; then
      report "$file" "$line" "$text" "$why includes an SDL, GL, Bullet or JNI header"
    fi
  done < <(includes "$@")
}

check_layer "game code" "${game_files[@]}"

if [ "${#game_files[@]}" -gt 0 ]; then
  while IFS=: read -r file line text; do
    if [[ $text =~ \"engine/(loop|desktop)/ ]]; then
      report "$file" "$line" "$text" "game code includes a room that runs the game (${BASH_REMATCH[1]})"
    fi
  done < <(includes "${game_files[@]}")
fi
check_layer "a public engine header" "${public_headers[@]}"

if [ "${#engine_files[@]}" -gt 0 ]; then
  while IFS=: read -r file line text; do
    if [[ $text =~ \"game/ ]]; then
      report "$file" "$line" "$text" "engine code includes a game header"
    fi
  done < <(includes "${engine_files[@]}")
fi

declare -A layer=([core]=0 [io]=1 [physics]=2 [render]=2 [audio]=2 [platform]=3 [ui]=4 [loop]=5 [desktop]=5)
room_of() {  # room_of FILE : the first folder below $root/engine
  local rest=${1#"$root"/engine/}
  [[ $rest == */* ]] && echo "${rest%%/*}"
}
for dir in "$root"/engine/*/; do
  room=$(basename "$dir")
  if [ -z "${layer[$room]+x}" ]; then
    echo "$root/engine/$room: the room has no layer in check_includes.sh"
    bad=1
  fi
done
if [ "${#engine_files[@]}" -gt 0 ]; then
  while IFS=: read -r file line text; do
    [[ $text =~ \"engine/([^\"/]+)/ ]] || continue
    to=${BASH_REMATCH[1]}
    from=$(room_of "$file")
    [ -n "$from" ] && [ "$from" != "$to" ] || continue
    [ -n "${layer[$from]+x}" ] && [ -n "${layer[$to]+x}" ] || continue
    if [ "${layer[$to]}" -ge "${layer[$from]}" ]; then
      report "$file" "$line" "$text" "$from (layer ${layer[$from]}) includes $to (layer ${layer[$to]}), which is not below it"
    fi
  done < <(includes "${engine_files[@]}")
fi

# The game's rooms and their layers; a room missing here is an error, so a new one gets
# its place.
declare -A game_layer=([data]=0 [platform]=1 [core]=2 [units]=2 [field]=2 [dice]=2 [ai]=3 [ui]=4 [scenes]=5 [driver]=5)
if [ "${#game_files[@]}" -gt 0 ]; then
  while IFS=: read -r file line text; do
    rel=${file#"$root/game/"}
    [[ $rel == */* ]] || continue  # game/Engine.h, the engine vocabulary, sits below all
    from=${rel%%/*}
    if [ -z "${game_layer[$from]+x}" ]; then
      report "$file" "$line" "$text" "game room \"$from\" has no layer in check_includes.sh"
      continue
    fi
    [[ $text =~ \"game/([a-z]+)/ ]] || continue
    to=${BASH_REMATCH[1]}
    if [ -z "${game_layer[$to]+x}" ]; then
      report "$file" "$line" "$text" "game room \"$to\" has no layer in check_includes.sh"
    elif [ "${game_layer[$to]}" -gt "${game_layer[$from]}" ]; then
      report "$file" "$line" "$text" "game room $from includes $to, a room above it"
    fi
  done < <(includes "${game_files[@]}")
fi

if [ "$bad" = 1 ]; then
  echo "check_includes: bad includes found (see above)" >&2
  exit 1
fi
echo "check_includes: ${#game_files[@]} game files and ${#engine_files[@]} engine files include only what they may"
