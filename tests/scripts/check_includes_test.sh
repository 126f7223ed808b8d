#!/usr/bin/env bash
# The include check passes a clean tree and names each kind of bad include in a tree
# where one is planted.
set -uo pipefail
check="$(cd "$(dirname "$0")/../.." && pwd)/scripts/check_includes.sh"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/engine/core" "$tree/engine/physics/detail" "$tree/engine/render/gl" "$tree/game/core"
echo '#pragma once' >"$tree/engine/core/Math.h"
echo '#include <btBulletDynamicsCommon.h>' >"$tree/engine/physics/detail/World.h"
printf '#include <epoxy/gl.h>\n#include "engine/physics/detail/World.h"\n' >"$tree/engine/render/gl/Gl.cpp"
printf '#include <vector>\n#include "engine/core/Math.h"\n' >"$tree/game/core/Tower.cpp"

fail=0
expect() {  # expect RC PATTERN: the check exits with RC and prints PATTERN
  local out rc
  out=$(bash "$check" "$tree" 2>&1)
  rc=$?
  if [ "$rc" != "$1" ] || ! grep -qE -- "$2" <<<"$out"; then
    echo "FAIL: wanted exit $1 and /$2/, got exit $rc:"
    echo "$out"
    fail=1
  fi
}

expect 0 'include only what they may'

cases=(
  'game/core/Tower.cpp|#include "engine/physics/detail/World.h"|Tower.cpp:3: game code includes an engine-private header'
  'game/core/Tower.cpp|#include "engine/render/gl/GlRenderer.h"|Tower.cpp:3: game code includes an engine-private header'
  'game/core/Tower.cpp|#  include <SDL2/SDL.h>|Tower.cpp:3: game code includes an SDL, GL or Bullet header'
  'game/core/Tower.cpp|#include <LinearMath/btVector3.h>|Tower.cpp:3: game code includes an SDL, GL or Bullet header'
  'engine/core/Math.h|#include <GL/gl.h>|Math.h:2: a public engine header includes an SDL, GL or Bullet header'
  'engine/core/Math.h|#include "engine/platform/headless/HeadlessPlatform.h"|Math.h:2: a public engine header includes an engine-private header'
  'engine/render/gl/Gl.cpp|#include "game/core/Tower.h"|Gl.cpp:3: engine code includes a game header'
)
for c in "${cases[@]}"; do
  IFS='|' read -r file line want <<<"$c"
  cp "$tree/$file" "$tree/$file.keep"
  echo "$line" >>"$tree/$file"
  expect 1 "$want"
  mv "$tree/$file.keep" "$tree/$file"
done
expect 0 'include only what they may'
exit $fail
