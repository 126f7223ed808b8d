#!/usr/bin/env bash
# The include check passes a clean tree and names each kind of bad include in a tree
# where one is planted, the engine's layers included.
set -uo pipefail
check="$(cd "$(dirname "$0")/../.." && pwd)/scripts/check_includes.sh"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/engine/core" "$tree/engine/physics/detail" "$tree/engine/desktop/gl" "$tree/game/core" "$tree/game/ui"
echo '#pragma once' >"$tree/engine/core/Math.h"
echo '#include <btBulletDynamicsCommon.h>' >"$tree/engine/physics/detail/World.h"
printf '#include <epoxy/gl.h>\n#include "engine/physics/detail/World.h"\n' >"$tree/engine/desktop/gl/Gl.cpp"
printf '#include <vector>\n#include "engine/core/Math.h"\n' >"$tree/game/core/Tower.cpp"
printf '#include "game/core/Tower.h"\n' >"$tree/game/ui/UIManager.cpp"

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
  'game/core/Tower.cpp|#include "engine/desktop/gl/GlRenderer.h"|Tower.cpp:3: game code includes an engine-private header'
  'game/core/Tower.cpp|#  include <SDL2/SDL.h>|Tower.cpp:3: game code includes an SDL, GL, Bullet or JNI header'
  'game/core/Tower.cpp|#include <LinearMath/btVector3.h>|Tower.cpp:3: game code includes an SDL, GL, Bullet or JNI header'
  'game/core/Tower.cpp|#include <jni.h>|Tower.cpp:3: game code includes an SDL, GL, Bullet or JNI header'
  'engine/core/Math.h|#include "engine/platform/jni/JniHost.h"|Math.h:2: a public engine header includes an engine-private header'
  'engine/core/Math.h|#include <GL/gl.h>|Math.h:2: a public engine header includes an SDL, GL, Bullet or JNI header'
  'engine/core/Math.h|#include "engine/platform/headless/HeadlessPlatform.h"|Math.h:2: a public engine header includes an engine-private header'
  'engine/desktop/gl/Gl.cpp|#include "game/core/Tower.h"|Gl.cpp:3: engine code includes a game header'
  'game/core/Tower.cpp|#include "engine/loop/FrameLoop.h"|Tower.cpp:3: game code includes a room that runs the game \(loop\)'
  'engine/core/Math.h|#include "engine/ui/Canvas.h"|Math.h:2: core \(layer 0\) includes ui \(layer 4\), which is not below it'
  'engine/physics/detail/World.h|#include "engine/render/Mesh.h"|World.h:2: physics \(layer 2\) includes render \(layer 2\), which is not below it'
  'engine/physics/detail/World.h|#include "engine/loop/FrameLoop.h"|World.h:2: physics \(layer 2\) includes loop \(layer 5\)'
  'game/core/Tower.cpp|#include "game/ui/UIManager.h"|Tower.cpp:3: game room core includes ui, a room above it'
  'game/core/Tower.cpp|#include "game/cheats/God.h"|Tower.cpp:3: game room "cheats" has no layer'
)
for c in "${cases[@]}"; do
  IFS='|' read -r file line want <<<"$c"
  cp "$tree/$file" "$tree/$file.keep"
  echo "$line" >>"$tree/$file"
  expect 1 "$want"
  mv "$tree/$file.keep" "$tree/$file"
done
expect 0 'include only what they may'

# A new room must be given its layer.
mkdir "$tree/engine/network"
expect 1 'engine/network: the room has no layer'
rmdir "$tree/engine/network"
expect 0 'include only what they may'
exit $fail
