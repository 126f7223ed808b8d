#!/usr/bin/env bash
# The game as a desktop installs it. Usage: package_test.sh BUILD_DIR install|package
#   install  `cmake --install` into a fresh prefix: the program, its assets, the desktop
#            entry and every icon size land where a desktop looks, and the installed
#            program plays a match with the installed assets and its save in the XDG
#            folder, without being told where either is.
#   package  the Debian package: built with CPack, its dependencies read off what the
#            program links, installed with apt, played from /usr/bin, its desktop entry
#            validated, then removed, leaving the machine's packages and files as they
#            were. Needs root (exits 77, "skipped", without it) and leaves a quillmar
#            package that was installed before alone.
set -euo pipefail
build=$(cd "$1" && pwd)
mode=$2
icon_sizes=(16 22 24 32 48 64 128 256 512)

work=$(mktemp -d "${TMPDIR:-/tmp}/quillmar-package-XXXXXX")
chmod 755 "$work"  # apt reads the package as its own unprivileged user
cleanup() { rm -rf "$work"; }
trap cleanup EXIT

fail() {
  echo "package_test: $*" >&2
  exit 1
}

# check_tree PREFIX: the installed files are all there, the icons at their sizes.
check_tree() {
  local prefix=$1
  [ -x "$prefix/bin/quillmar" ] || fail "no program at $prefix/bin/quillmar"
  for f in Quillmar/Config/StageDate.json Quillmar/Config/ShopDate.json; do
    [ -f "$prefix/share/quillmar/assets/$f" ] || fail "no $f under $prefix/share/quillmar/assets"
  done
  [ -f "$prefix/share/applications/quillmar.desktop" ] || fail "no desktop entry under $prefix/share/applications"
  desktop-file-validate "$prefix/share/applications/quillmar.desktop" || fail "the desktop entry does not validate"
  grep -qx 'Icon=quillmar' "$prefix/share/applications/quillmar.desktop" || fail "the desktop entry names no quillmar icon"
  for n in "${icon_sizes[@]}"; do
    local png="$prefix/share/icons/hicolor/${n}x${n}/apps/quillmar.png"
    [ -f "$png" ] || fail "no icon $png"
    # A PNG's width and height are the big-endian words at bytes 16 and 20.
    local size
    size=$(od -An -tu1 -j16 -N8 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}')
    [ "$size" = "${n}x${n}" ] || fail "$png is $size, not ${n}x${n}"
  done
}

# play PROGRAM ASSETS: one autoplayed match with no display, the save in a fresh XDG
# folder; the program must find ASSETS by itself.
play() {
  local program=$1 assets=$2 out
  mkdir -p "$work/home" "$work/data"
  out=$(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY HOME="$work/home" XDG_DATA_HOME="$work/data" \
    QUILLMAR_ASSETS= "$program" --headless --autoplay --matches 1 --seed 1 2>&1) ||
    fail "$program failed: $out"
  grep -qF "assets from $assets" <<<"$out" || fail "$program did not load its assets from $assets: $out"
  grep -q '"summary":true' <<<"$out" || fail "$program printed no summary line: $out"
  [ -s "$work/data/quillmar/QuillmarSave" ] || fail "$program kept no save in \$XDG_DATA_HOME/quillmar"
  rm -rf "$work/home" "$work/data"
}

case "$mode" in
install)
  cmake --install "$build" --prefix "$work/prefix" >/dev/null
  check_tree "$work/prefix"
  play "$work/prefix/bin/quillmar" "$work/prefix/share/quillmar/assets"
  echo "package_test: installed into a prefix, found its assets there and played"
  ;;
package)
  if [ "$(id -u)" != 0 ]; then
    echo "package_test: installing a package needs root; skipped"
    exit 77
  fi
  for tool in apt-get dpkg-shlibdeps desktop-file-validate cpack; do
    command -v "$tool" >/dev/null || fail "$tool is missing (QUILLMAR_WITH_TEST_TOOLS=1 bash scripts/deps.sh installs it)"
  done
  # One package test on the machine at a time: they would install the same package.
  exec 9>/run/lock/quillmar-package-test.lock
  flock -w 900 9 || fail "another package test held the lock for 15 minutes"
  if dpkg-query -W -f='${Status}' quillmar 2>/dev/null | grep -q "ok installed"; then
    echo "package_test: a quillmar package is installed here already; left alone, skipped"
    exit 77
  fi

  (cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/pkg" >"$work/cpack.log" 2>&1) ||
    fail "cpack failed: $(cat "$work/cpack.log")"
  deb=$(ls "$work"/pkg/quillmar_*.deb)
  depends=$(dpkg-deb -f "$deb" Depends)
  for p in libsdl2-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 libepoxy0 libbullet libpng16-16 fonts-wqy-microhei; do
    grep -q "$p" <<<"$depends" || fail "the package does not depend on $p: $depends"
  done

  # apt must find every dependency here already: the test installs nothing but the game.
  pulled=$(apt-get install --simulate --no-install-recommends "$deb" 2>/dev/null | awk '/^Inst /{print $2}' | grep -vx quillmar || true)
  [ -z "$pulled" ] || fail "installing the package would also install: $pulled (bash scripts/deps.sh installs them)"
  before=$(dpkg-query -W -f='${Package} ${Version} ${Status}\n' | sort)

  remove() { DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 purge -y -qq quillmar >/dev/null 2>&1 || true; }
  trap 'remove; cleanup' EXIT
  DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "$deb" \
    >"$work/apt.log" 2>&1 || fail "apt could not install the package: $(cat "$work/apt.log")"
  [ "$(command -v quillmar)" = /usr/bin/quillmar ] || fail "quillmar is not on the PATH as /usr/bin/quillmar"
  check_tree /usr
  play quillmar /usr/share/quillmar/assets

  remove
  trap cleanup EXIT
  after=$(dpkg-query -W -f='${Package} ${Version} ${Status}\n' | sort)
  [ "$before" = "$after" ] || fail "the packages differ after the removal: $(diff <(echo "$before") <(echo "$after"))"
  for f in /usr/bin/quillmar /usr/share/quillmar /usr/share/applications/quillmar.desktop \
    /usr/share/icons/hicolor/48x48/apps/quillmar.png; do
    [ ! -e "$f" ] || fail "$f is still there after the removal"
  done
  echo "package_test: $(basename "$deb") installed, played from /usr/bin, removed; depends on $depends"
  ;;
*)
  echo "usage: $0 BUILD_DIR install|package" >&2
  exit 2
  ;;
esac
