#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
# Usage: scripts/test.sh [--sanitize]
#   --sanitize  also builds with AddressSanitizer + UndefinedBehaviorSanitizer and runs
#               the tests again in build-sanitize.
set -euo pipefail
cd "$(dirname "$0")/.."
sanitize=0
for arg in "$@"; do
  case "$arg" in
    --sanitize) sanitize=1 ;;
    -h|--help) sed -n 2,5p "$0"; exit 0 ;;
    *) echo "usage: $0 [--sanitize]" >&2; exit 2 ;;
  esac
done
jobs=$(nproc 2>/dev/null || echo 2)

# The layers stay apart: game code includes no engine-private, SDL, GL or Bullet header,
# the engine no game header.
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

if [ "$sanitize" = 1 ]; then
  bash scripts/build.sh sanitize
  # Leaks inside the system's GL driver, X and font libraries are theirs, not ours.
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export LSAN_OPTIONS=suppressions="$PWD/scripts/lsan.supp":print_suppressions=0
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  "${display[@]}" ctest --test-dir build-sanitize --output-on-failure -j"$jobs" -E 'RenderSmoke|HostWindow|ShopWindow'
  # Mesa unloads its driver before the leak check runs, so its allocations can't even be
  # named: the drawing tests run with every check but the leak check.
  ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 \
    "${display[@]}" ctest --test-dir build-sanitize --output-on-failure -j"$jobs" -R 'RenderSmoke|HostWindow|ShopWindow'
fi
