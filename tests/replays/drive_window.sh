#!/usr/bin/env bash
# Plays a short game in a real window the way a person would, through the X server's own
# input (xdotool), while the game records it: renames the player in the name field, buys
# the unit-count upgrade after its rewarded video (closed with Back), starts a match, throws two dice with
# drags; the game stops itself after 40 s of play.
# Usage: drive_window.sh QUILLMAR SAVE_DIR RECORDING [SCREENSHOT]
# (needs DISPLAY and xdotool; SCREENSHOT: the last frame, to see where the game was)
# The save folder should hold a save with gold for the upgrade and past the tutorial.
set -euo pipefail
q=$1 save=$2 recording=$3
shot=()
[ $# -lt 4 ] || shot=(--screenshot "$4")
log=$(mktemp)
# The game ends itself after 40 s of play (Back on the menu asks before it quits).
"$q" --save-dir "$save" --record "$recording" --seed 5 --lang en --seconds 40 "${shot[@]}" 2>"$log" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; rm -f "$log"' EXIT
# Waits until the game's log has a line with PATTERN, so a slow machine is not clicked
# ahead of the game.
wait_for() {
  for _ in $(seq 600); do
    grep -q "$1" "$log" && return 0
    kill -0 "$pid" 2>/dev/null || { echo "drive_window: the game ended before: $1" >&2; cat "$log" >&2; exit 1; }
    sleep 0.1
  done
  echo "drive_window: no \"$1\" in the game's log after 60 s" >&2
  exit 1
}
window=$(timeout 60 xdotool search --sync --all --pid "$pid" --name '^Quillmar$' | head -n 1)
[ -n "$window" ] || { echo "drive_window: no window appeared" >&2; exit 1; }
# The window opens at 540 x 960, half the reference layout; positions are the window's.
at() { xdotool mousemove --window "$window" "$1" "$2"; }
wait_for 'scene "QuillmarScene" loaded'
sleep 1
at 205 115; xdotool click 1; sleep 0.5                       # the name field
xdotool key ctrl+a; xdotool type --delay 80 Ada; xdotool key Return; sleep 0.5
at 97 690; xdotool click 1                                   # unit count, after its 5 s video
wait_for 'host call ShowVideo'
sleep 7
xdotool key Escape                                           # Back closes the video, which pays it
wait_for 'host sends VideoRewardCallBack'
sleep 0.5
at 270 825; xdotool click 1; sleep 5                         # start, and the 3 s search
for throw in 1 2; do
  at 270 820; xdotool mousedown 1
  for y in 800 760 720 680 640; do at 280 "$y"; sleep 0.05; done
  xdotool mouseup 1; sleep 2.5
done
trap 'rm -f "$log"' EXIT
wait "$pid"
