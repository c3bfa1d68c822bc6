#!/usr/bin/env bash
# Builds the Debian package build-package/quillmark_<version>-1_<arch>.deb from this checkout.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/deps.sh"
umask 022
# Debian's hardening flags, as a package built by its own tools would have.
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
export CXXFLAGS LDFLAGS
cmake -S "$here" -B "$here/build-package" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DQUILLMARK_TESTS=OFF -DQUILLMARK_BENCH=OFF >/dev/null
cmake --build "$here/build-package"
cd "$here/build-package"
cpack -G DEB
ls "$here"/build-package/quillmark_*.deb
