#!/usr/bin/env bash
# The balance report: how each rank of the stage table plays with the upgrade levels a
# player can have there. Plays every point's matches through the game's autoplay, from
# crafted saves past the tutorial, as jobs run by GNU parallel (each match a process of
# its own, deterministic by its seed), then writes OUT/balance.csv and draws
# OUT/balance.png with gnuplot.
#
# Usage: scripts/balance.sh [options] OUT
#   --jobs N             jobs at once (default: the cores)
#   --matches N          matches per point (default 400)
#   --ranks LIST         ranks to play, e.g. 0,4,8 (default: every one the menu gives)
#   --levels LIST        level lines, both upgrades at L (default 0,2,4,6,8,10)
#   --seed N             first seed of the sweep (default 1)
#   --sshloginfile FILE  spread the jobs over the machines GNU parallel reads there
#                        (each needs this tree, built, at the same path)
#   --plan               write OUT/jobs.txt and stop: hand it to GNU parallel yourself
#   --merge PART...      merge raw CSVs (partial results of any jobs) into OUT and plot
# Each job prints raw rows; a run leaves them in OUT/raw.csv. The programs are build/'s,
# or those QUILLMAR_BALANCE and QUILLMAR_GAME name.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)
plan_args=() parallel_args=() out="" mode=run parts=()
while [ $# -gt 0 ]; do
  case "$1" in
    --jobs) jobs=$2; shift 2 ;;
    --matches|--ranks|--levels|--seed) plan_args+=("$1" "$2"); shift 2 ;;
    --sshloginfile) parallel_args+=(--sshloginfile "$2"); shift 2 ;;
    --plan) mode=plan; shift ;;
    --merge) mode=merge; shift; [ $# -gt 0 ] && { out=$1; shift; parts=("$@"); set --; } ;;
    -h|--help) sed -n 2,21p "$0"; exit 0 ;;
    -*) echo "balance: unknown option $1; see --help" >&2; exit 2 ;;
    *) [ -z "$out" ] || { echo "balance: one OUT folder only; see --help" >&2; exit 2; }; out=$1; shift ;;
  esac
done
[ -n "$out" ] || { echo "balance: name the OUT folder; see --help" >&2; exit 2; }
[[ $jobs =~ ^[1-9][0-9]*$ ]] || { echo "balance: --jobs $jobs: expected a whole number from 1" >&2; exit 2; }
mkdir -p "$out"

tool=${QUILLMAR_BALANCE:-$root/build/quillmar_balance}
game=${QUILLMAR_GAME:-$root/build/quillmar}
if [ ! -x "$tool" ] || [ ! -x "$game" ]; then
  bash "$root/scripts/build.sh" release
fi
command -v parallel >/dev/null && command -v gnuplot >/dev/null || bash "$root/scripts/deps.sh"

draw() {
  "$tool" merge --out "$out" "$@" > /dev/null
  gnuplot "$out/plot.gp"
  echo "balance: $out/balance.csv and $out/balance.png" >&2
}

if [ "$mode" = merge ]; then
  [ ${#parts[@]} -gt 0 ] || { echo "balance: --merge OUT PART...: name the partial CSVs" >&2; exit 2; }
  draw "${parts[@]}"
  exit 0
fi

"$tool" plan --quillmar "$game" "${plan_args[@]}" > "$out/jobs.txt"
if [ "$mode" = plan ]; then
  echo "balance: $(wc -l < "$out/jobs.txt") jobs in $out/jobs.txt, e.g. parallel --bar < $out/jobs.txt > part.csv" >&2
  exit 0
fi
echo "balance: $(wc -l < "$out/jobs.txt") jobs on $jobs at once" >&2
start=$(date +%s)
# A progress bar on a terminal; any failing job stops the run, since a report with holes
# would read as a balanced one.
bar=()
[ -t 2 ] && bar=(--bar)
parallel "${bar[@]}" --jobs "$jobs" --halt now,fail=1 "${parallel_args[@]}" < "$out/jobs.txt" > "$out/raw.csv"
echo "balance: played in $(( $(date +%s) - start )) s" >&2
draw "$out/raw.csv"
