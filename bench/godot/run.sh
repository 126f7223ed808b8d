#!/usr/bin/env bash
# The match frame at 540 x 960, ours against the same scene rebuilt in Godot 3, on Mesa's
# software renderer with two threads, uncapped, alternating runs. Godot's variants:
#   GLES2, GLES3          the units' motion on the GPU (project/Unit.shader), no physics:
#                         Godot's cheapest way to draw this frame;
#   GLES2-physics         as our bench's frame: every unit a rigid body stepped 50 times
#                         a second, its parts placed on it each frame.
#
#   bash bench/godot/run.sh [BUILD_DIR] [ROUNDS]      (defaults: build, 5)
#
# Each round runs our GameMatchFrame once (it also writes the scene it drew, which the
# Godot project rebuilds) and then each Godot variant over the same number of frames.
# Prints every run's median and 99th percentile, then the medians over the rounds and
# how many times faster ours is. Screenshots of the last frames go to OUT_DIR (default:
# a fresh folder under /tmp), side by side in compare.png when ImageMagick is there.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build}" && pwd)
rounds=${2:-5}
out=${OUT_DIR:-$(mktemp -d /tmp/quillmar-godot.XXXXXX)}
mkdir -p "$out"
[ -x "$build/quillmar_bench" ] || { echo "no $build/quillmar_bench: build the game first" >&2; exit 1; }
bash "$here/deps.sh"

export LIBGL_ALWAYS_SOFTWARE=1 LP_NUM_THREADS=2
screen=(-a -s "-screen 0 1280x1024x24")
scene="$out/scene.json"
declare -A med p99
variants=(GLES2 GLES3 GLES2-physics)

ours() {
    local line
    line=$(cd "$build" && QUILLMAR_BENCH_SCENE="$scene" QUILLMAR_BENCH_SHOT="$out/ours.png" \
        xvfb-run "${screen[@]}" ./quillmar_bench --benchmark_filter='^GameMatchFrame/' 2>/dev/null |
        grep '^GameMatchFrame/')
    frames=$(awk '{print $6}' <<<"$line")
    record ours "$(grep -o 'median_ms=[0-9.]*' <<<"$line" | cut -d= -f2)" "$(grep -o 'p99_ms=[0-9.]*' <<<"$line" | cut -d= -f2)"
}

godot() {
    local variant=$1 driver=${1%%-*} motion=shader line
    [ "$variant" != "$driver" ] && motion=${variant#*-}
    line=$(xvfb-run "${screen[@]}" godot3 --path "$here/project" --video-driver "$driver" -- \
        scene="$scene" frames="$frames" motion="$motion" shot="$out/godot-$variant.png" 2>/dev/null | grep '^godot ')
    record "$variant" "$(grep -o 'median_ms=[0-9.]*' <<<"$line" | cut -d= -f2)" "$(grep -o 'p99_ms=[0-9.]*' <<<"$line" | cut -d= -f2)"
}

record() {
    [ -n "$2" ] || { echo "$1: no figures" >&2; exit 1; }
    med[$1]+="$2 "
    p99[$1]+="$3 "
    printf '%-14s median %7.2f ms  p99 %7.2f ms\n' "$1" "$2" "$3"
}

middle() { tr ' ' '\n' <<<"$1" | grep . | sort -g | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
for ((r = 1; r <= rounds; ++r)); do
    echo "round $r"
    ours
    for v in "${variants[@]}"; do godot "$v"; done
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "medians over $rounds rounds ($frames frames a run):"
om=$(middle "${med[ours]}")
op=$(middle "${p99[ours]}")
printf '%-14s median %7.2f ms  p99 %7.2f ms\n' ours "$om" "$op"
for d in "${variants[@]}"; do
    gm=$(middle "${med[$d]}")
    gp=$(middle "${p99[$d]}")
    printf '%-14s median %7.2f ms  p99 %7.2f ms   ours is %.2fx faster on the median, %.2fx on p99\n' \
        "$d" "$gm" "$gp" "$(awk "BEGIN {print $gm / $om}")" "$(awk "BEGIN {print $gp / $op}")"
done
if command -v montage >/dev/null; then
    montage "$out/ours.png" "$out/godot-GLES2.png" "$out/godot-GLES3.png" "$out/godot-GLES2-physics.png" \
        -tile 4x1 -geometry +4+0 "$out/compare.png"
fi
echo "screenshots: $out"
