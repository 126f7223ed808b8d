#!/usr/bin/env bash
# What the Godot comparison needs beyond the game's own dependencies: Godot 3 (Debian
# 12's godot3 is 3.2.3) and a virtual display. Bench-only: the game and its tests do not
# need it. Idempotent; run as root.
set -euo pipefail
need=()
command -v godot3 >/dev/null || need+=(godot3)
command -v xvfb-run >/dev/null || need+=(xvfb xauth)
[ ${#need[@]} -eq 0 ] && exit 0
apt-get update
DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y --no-install-recommends "${need[@]}"
