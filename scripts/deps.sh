#!/usr/bin/env bash
# Installs the Debian packages the project needs. Idempotent: only what is missing is
# installed, and the package lists are refreshed only when something is missing.
set -euo pipefail
pkgs=(cmake g++ make pkg-config git
      libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libepoxy-dev libbullet-dev
      nlohmann-json3-dev libglm-dev libcli11-dev
      libgtest-dev libgmock-dev libbenchmark-dev
      libpng-dev fonts-wqy-microhei xvfb xauth
      dpkg-dev file   # CPack's .deb reads its dependencies off the program with these
      gnuplot-nox parallel)  # the balance report's plot and job runner
# The tests draw with Mesa's software renderer and drive a window with xdotool; the fuzz
# targets need clang's libFuzzer; the package test checks the desktop entry; the JNI
# host's tests start OpenJDK's Java VM in process.
[ "${QUILLMAR_WITH_TEST_TOOLS:-0}" = 1 ] && pkgs+=(mesa-utils libgl1-mesa-dri clang-14 libclang-rt-14-dev
                                                   desktop-file-utils openjdk-17-jdk-headless xdotool)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "deps: all ${#pkgs[@]} packages present"
  exit 0
fi
echo "deps: installing ${missing[*]}"
SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
