#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
# Usage: scripts/test.sh [--sanitize] [--arm64]
#   --sanitize  also builds with AddressSanitizer + UndefinedBehaviorSanitizer and runs
#               the tests again in build-sanitize, and runs the fuzz targets.
#   --arm64     also cross-builds for aarch64 (scripts/build_arm64.sh), runs the tests
#               that need no display under qemu-aarch64, and checks that 20 autoplay
#               matches of three seeds print the same lines on both machines.
# Besides ctest (every test in a process of its own), the whole suite runs once more in
# one process in shuffled order, so no test leans on another's leftovers.
set -euo pipefail
cd "$(dirname "$0")/.."
sanitize=0
arm64=0
for arg in "$@"; do
  case "$arg" in
    --sanitize) sanitize=1 ;;
    --arm64) arm64=1 ;;
    -h|--help) sed -n 2,10p "$0"; exit 0 ;;
    *) echo "usage: $0 [--sanitize] [--arm64]" >&2; exit 2 ;;
  esac
done
jobs=$(nproc 2>/dev/null || echo 2)

# The layers stay apart: game code includes no engine-private, SDL, GL or Bullet header,
# the engine no game header, and each engine room only rooms of lower layers.
bash scripts/check_includes.sh

QUILLMAR_WITH_TEST_TOOLS=1 bash scripts/deps.sh
bash scripts/build.sh release

# The render smoke test needs a display: without one, the tests run on a virtual X
# server with Mesa's software renderer.
display=()
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  display=(xvfb-run -a -s "-screen 0 1280x1024x24")
fi
export LIBGL_ALWAYS_SOFTWARE=1

"${display[@]}" ctest --test-dir build --output-on-failure -j"$jobs"
# A fresh order every run; the seed is printed, so a failing order can be replayed with
# build/quillmar_tests --gtest_shuffle --gtest_random_seed=SEED.
seed=$((RANDOM % 99999 + 1))
echo "test: the whole suite in one process, shuffled with seed $seed"
"${display[@]}" build/quillmar_tests --gtest_shuffle --gtest_random_seed="$seed" --gtest_brief=1

window_tests='RenderSmoke|HostWindow|InAWindow|ShopWindow|TextFitTest'

if [ "$arm64" = 1 ]; then
  start=$SECONDS
  bash scripts/deps_arm64.sh
  bash scripts/build_arm64.sh
  # Under qemu-user no thread gets going (SDL's audio thread, the save writer) and a
  # child forked from the test process hangs before it can exit: those tests stay with
  # the native run, and the game writes its saves in the frame (QUILLMAR_SAVE_WRITER=off,
  # which the emulator command of the cross build sets as well).
  emulator_misses='SdlAudioDevice|KeyValueStoreTest.OpenRemovesTempFilesOfInterruptedWritesButNotALiveOne'
  env -u DISPLAY ctest --test-dir build-arm64 --output-on-failure -j"$jobs" -E "$window_tests|$emulator_misses"
  # Same seed, same match on both CPUs.
  work=$(mktemp -d "${TMPDIR:-/tmp}/quillmar-arm64-XXXXXX")
  for s in 1 2 3; do
    build/quillmar --headless --quiet --autoplay --matches 20 --seed "$s" --save-dir "$work/x86-$s" >"$work/x86-$s.txt"
    QUILLMAR_SAVE_WRITER=off qemu-aarch64 -L /usr/aarch64-linux-gnu build-arm64/quillmar --headless --quiet --autoplay --matches 20 \
      --seed "$s" --save-dir "$work/arm-$s" >"$work/arm-$s.txt"
    if ! cmp -s "$work/x86-$s.txt" "$work/arm-$s.txt"; then
      echo "test: seed $s plays differently on arm64:" >&2
      diff "$work/x86-$s.txt" "$work/arm-$s.txt" | head -n 6 >&2
      exit 1
    fi
    echo "test: seed $s, 20 matches: the same lines on x86-64 and arm64 ($(md5sum <"$work/x86-$s.txt" | cut -c1-32))"
  done
  rm -rf "$work"
  echo "test: the arm64 run took $((SECONDS - start)) s"
fi

if [ "$sanitize" = 1 ]; then
  bash scripts/build.sh sanitize
  # Leaks inside the system's GL driver, X, D-Bus, sound and font libraries are theirs,
  # not ours: scripts/lsan.supp names those libraries and nothing of the game's.
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export LSAN_OPTIONS=suppressions="$PWD/scripts/lsan.supp":print_suppressions=0
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  "${display[@]}" ctest --test-dir build-sanitize --output-on-failure -j"$jobs" -E "$window_tests"
  # Mesa unloads its driver before the leak check runs, which leaves the driver's own
  # allocations without a name to suppress them by. Loaded from the start, the driver
  # stays, and the tests that open a window run with the leak check too.
  # The machine's own driver: a machine that also holds another architecture's Mesa (for
  # a cross build) has one swrast_dri.so per architecture.
  dri=""
  for f in "/usr/lib/$(gcc -print-multiarch 2>/dev/null)/dri/swrast_dri.so" /usr/lib/*/dri/swrast_dri.so; do
    [ -f "$f" ] && { dri=$f; break; }
  done
  "${display[@]}" env LD_PRELOAD="$dri" ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:verify_asan_link_order=0 \
    ctest --test-dir build-sanitize --output-on-failure -j"$jobs" -R "$window_tests"

  # The readers of the save and the tables under libFuzzer, 30 s each, side by side.
  bash scripts/fuzz.sh 30
fi
