#!/bin/bash
# Installs what Orva needs, builds the programs (Release, without tests), makes
# the Debian package and installs it (or upgrades it: the data in /var/lib/orva
# are kept), then starts Orva on the installed database.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
cd "$ROOT"
BUILD="$ROOT/build-pkg"
DATA=/var/lib/orva
"$ROOT/scripts/install-deps.sh"

options=(-DCMAKE_BUILD_TYPE=Release -DORVA_BUILD_TESTS=OFF)
command -v ccache >/dev/null && options+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# Debian's hardening flags, as for any Debian package.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
options+=(-DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)")
cmake -S "$ROOT" -B "$BUILD" "${options[@]}" >/dev/null
cmake --build "$BUILD" -j"$(nproc)"
rm -f "$BUILD"/orva_*.deb
(cd "$BUILD" && cpack -G DEB >/dev/null)

# Books that an earlier set-up kept beside the program in the build tree move
# to the data folder, unless it already holds a database.
OLD="$ROOT/build/bin"
moved=()
if [ -f "$OLD/ORVA.GDB" ] && [ ! -e "$DATA/ORVA.GDB" ]; then
  mkdir -p "$DATA"
  for f in "$OLD"/ORVA.GDB "$OLD"/ORVA-*.GDB "$OLD"/stale.ini "$OLD"/Kopia; do
    if [ -e "$f" ] && [ ! -e "$DATA/$(basename "$f")" ]; then
      mv "$f" "$DATA/"
      moved+=("$DATA/$(basename "$f")")
    fi
  done
  echo "Dane przeniesione z $OLD do $DATA: ${moved[*]}"
fi

export DEBIAN_FRONTEND=noninteractive
apt-get install -y -qq -o DPkg::Lock::Timeout=600 --reinstall "$BUILD"/orva_*.deb
if [ ${#moved[@]} -gt 0 ]; then
  chgrp -R orva "${moved[@]}"
  chmod -R g+rwX "${moved[@]}"
fi

echo "Orva jest zainstalowana; dane: $DATA. Dostęp dla użytkownika: adduser NAZWA orva"
exec /usr/bin/Orva
