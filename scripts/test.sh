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

QUILLMAR_WITH_TEST_TOOLS=1 bash scripts/deps.sh
bash scripts/build.sh release
ctest --test-dir build --output-on-failure -j"$jobs"

if [ "$sanitize" = 1 ]; then
  bash scripts/build.sh sanitize
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-sanitize --output-on-failure -j"$jobs"
fi
