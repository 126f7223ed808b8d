#!/usr/bin/env bash
# Builds the game for aarch64 in build-arm64, with Debian's cross toolchain
# (cmake/aarch64-linux-gnu.cmake); its programs run here under qemu-aarch64.
#
# Bullet comes from Debian's own source (apt-get source bullet), built for arm64 with the
# game's flags in build-arm64-deps: Debian's arm64 library fuses multiply-adds, which
# x86-64 cannot, and the same seed would play a different match on a phone.
# Usage: scripts/build_arm64.sh   (after scripts/deps_arm64.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=${QUILLMAR_JOBS:-$(nproc 2>/dev/null || echo 2)}
toolchain=$root/cmake/aarch64-linux-gnu.cmake
deps=$root/build-arm64-deps
prefix=$deps/bullet-arm64

if [ ! -f "$prefix/lib/pkgconfig/bullet.pc" ]; then
  mkdir -p "$deps"
  src=$(ls -d "$deps"/bullet-*/ 2>/dev/null | head -n 1 || true)
  if [ -z "$src" ]; then
    (cd "$deps" && apt-get source -qq bullet)
    src=$(ls -d "$deps"/bullet-*/ | head -n 1)
  fi
  echo "build-arm64: Bullet from ${src%/}"
  # The libraries the game links, static, single precision like Debian's, and no
  # demos, extras, tests or Bullet 3. Its compiler warnings are Bullet's: the log is kept
  # and shown only when the build fails.
  log=$deps/bullet-build.log
  cmake -S "$src" -B "$deps/bullet-build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DLIB_SUFFIX= \
    -DCMAKE_C_FLAGS=-ffp-contract=off -DCMAKE_CXX_FLAGS=-ffp-contract=off \
    -DCMAKE_POSITION_INDEPENDENT_CODE=ON -DBUILD_SHARED_LIBS=OFF -DUSE_DOUBLE_PRECISION=OFF \
    -DBUILD_EXTRAS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
    -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF \
    -DBUILD_BULLET3=OFF -DINSTALL_LIBS=ON >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
  cmake --build "$deps/bullet-build" -j "$jobs" --target install >>"$log" 2>&1 || { tail -n 40 "$log" >&2; exit 1; }
fi

export QUILLMAR_PKG_CONFIG_PATH=$prefix/lib/pkgconfig
cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-arm64 -j "$jobs"
