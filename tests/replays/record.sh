#!/usr/bin/env bash
# Records the golden games again, for when a change of how the game plays is meant:
#   bash tests/replays/record.sh [QUILLMAR]      (default: build/quillmar)
# Each golden is NAME.qmr (the recording), NAME.save (the save its replay must end with)
# and NAME.lines (what its replay must print). The windowed one needs xdotool and a
# display (or xvfb-run, which it then uses); without them it is left as it is.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
q=$(realpath "${1:-$here/../../build/quillmar}")
cd "$here"
# A save past the tutorial: trophies, gold and upgrade levels as given.
save() { printf '{"mGold":%s,"mTrophy":%s.0,"myPlayerName":"Player","ArrShopEnemy":[3,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],"myStarNumLv":%s,"myStarPowerLv":%s,"Level":3,"mPowerWave":0}' "$@"; }
# record NAME SAVE ARGS...: an empty SAVE starts a new player.
record() {
  local name=$1 start=$2
  shift 2
  local dir
  dir=$(mktemp -d)
  [ -z "$start" ] || printf '%s' "$start" > "$dir/QuillmarSave"
  "$q" --headless --save-dir "$dir" --record "$name.qmr" --quiet "$@" > "$name.lines"
  cp "$dir/QuillmarSave" "$name.save"
  rm -rf "$dir"
  echo "record: $name ($(stat -c %s "$name.qmr") bytes)"
}
record tutorial "" --seed 11 --autoplay --matches 2 --lang zh
record silver-late "$(save 1500 100 2 1)" --seed 23 --autoplay --matches 2 --lang en --host-video late \
  --host-channel store
record legend "$(save 0 1800 10 10)" --seed 31 --autoplay --matches 1 --lang en --host-video none

if command -v xdotool >/dev/null; then
  dir=$(mktemp -d)
  save 500 100 0 0 > "$dir/QuillmarSave"
  if [ -n "${DISPLAY:-}" ]; then
    bash drive_window.sh "$q" "$dir" window.qmr
  else
    LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x1024x24" bash drive_window.sh "$q" "$dir" window.qmr
  fi
  : > window.lines
  cp "$dir/QuillmarSave" window.save
  rm -rf "$dir"
  echo "record: window ($(stat -c %s window.qmr) bytes)"
else
  echo "record: no xdotool; the windowed golden stays as it is" >&2
fi
