#!/usr/bin/env bash
# Installs what the aarch64 cross build and its emulated test run need: Debian's cross
# toolchain, the arm64 libraries beside the amd64 ones (multiarch) and qemu-user.
# Idempotent like deps.sh: nothing is installed twice, and the package lists are
# refreshed only when something is missing.
set -euo pipefail
SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
# The header-only libraries (json, glm, CLI11) serve both machines from /usr/include.
bash "$(dirname "$0")/deps.sh"
pkgs=(crossbuild-essential-arm64 qemu-user
      libsdl2-dev:arm64 libsdl2-mixer-dev:arm64 libsdl2-ttf-dev:arm64 libepoxy-dev:arm64
      libpng-dev:arm64 libgtest-dev:arm64 libgmock-dev:arm64
      # SDL2_mixer's fluidsynth wants a JACK package that apt does not pick on its own.
      libjack-jackd2-dev:arm64
      # apt-get source, for Bullet (below).
      dpkg-dev)
refresh=0
# Debian's arm64 Bullet is built with multiply-adds fused, its amd64 one without, so the
# same match comes out different on the two machines. scripts/build_arm64.sh builds Bullet
# from Debian's own source with the game's flags instead; that needs the source lists,
# made here from the binary ones when the machine has none.
if ! grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
      $SUDO tee /etc/apt/sources.list.d/quillmar-deb-src.sources >/dev/null
  elif [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list | $SUDO tee /etc/apt/sources.list.d/quillmar-deb-src.list >/dev/null
  fi
  refresh=1
fi
if ! dpkg --print-foreign-architectures | grep -qx arm64; then
  $SUDO dpkg --add-architecture arm64
  refresh=1
fi
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ] && [ "$refresh" = 0 ]; then
  echo "deps-arm64: all ${#pkgs[@]} packages present"
  exit 0
fi
echo "deps-arm64: installing ${missing[*]}"
$SUDO apt-get -o DPkg::Lock::Timeout=900 update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}"
