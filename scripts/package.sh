#!/usr/bin/env bash
# Installs what is missing, builds the release tree and makes the Debian package
# build/quillmar_<version>_<arch>.deb; `apt install ./build/quillmar_*.deb` installs it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh release
(cd build && cpack -G DEB >cpack.log 2>&1) || { cat build/cpack.log >&2; exit 1; }
ls build/quillmar_*.deb
