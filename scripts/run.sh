#!/usr/bin/env bash
# Installs what is missing, builds the release tree and runs the game.
# Every argument goes to the game: bash scripts/run.sh --headless --seed 7
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh release
exec ./build/quillmar "$@"
