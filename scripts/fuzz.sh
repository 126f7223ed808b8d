#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (fuzz/, its own project in build-fuzz) and runs
# each one for a short time. Fails on any crash, hang, leak or sanitizer report.
# Usage: scripts/fuzz.sh [SECONDS]   (default 30 per target; the targets run side by side)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
cxx=$(command -v clang++-14 || command -v clang++ || true)
if [ -z "$cxx" ]; then
  echo "fuzz: no clang++ here (scripts/deps.sh installs it with QUILLMAR_WITH_TEST_TOOLS=1)" >&2
  exit 1
fi
cmake -S fuzz -B build-fuzz -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j "$(nproc 2>/dev/null || echo 2)" >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/quillmar-fuzz-XXXXXX")
trap 'rm -rf "$work"' EXIT
targets=(save EnemyUpdate StageDate ShopDate NameInfo replay)
pids=()
for t in "${targets[@]}"; do
  # A working corpus of its own, seeded with the checked-in seeds and, for a table, the
  # shipped table itself (both languages for the stages).
  mkdir -p "$work/$t"
  if [ "$t" = save ]; then
    cp fuzz/corpus/save/* "$work/$t/"
  elif [ "$t" = replay ]; then
    cp tests/replays/*.qmr "$work/$t/"
  else
    cp fuzz/corpus/tables/* "$work/$t/"
    cp assets/Quillmar/Config/"$t"*.json "$work/$t/"
  fi
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "build-fuzz/fuzz_$t" "$work/$t" -dict=fuzz/json.dict -max_total_time="$seconds" -timeout=5 \
    -rss_limit_mb=2048 -max_len=65536 -artifact_prefix="$work/$t-" -print_final_stats=1 \
    >"$work/$t.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then
    echo "fuzz: $t: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$work/$t.log" | grep -o '[0-9]*$') runs, no fault"
  else
    failed=1
    echo "fuzz: $t FAILED; its log:" >&2
    tail -n 60 "$work/$t.log" >&2
    for a in "$work/$t-"*; do
      [ -e "$a" ] || continue
      mkdir -p build-fuzz/artifacts && cp "$a" build-fuzz/artifacts/
      echo "fuzz: the input is kept in build-fuzz/artifacts/$(basename "$a")" >&2
    done
  fi
done
exit "$failed"
