#!/bin/bash
# Installs the Debian packages Orva needs to build, package, run and test.
set -euo pipefail
PACKAGES=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-translations-l10n
  firebird3.0-server-core firebird3.0-utils firebird-dev
  fonts-liberation qt6-translations-l10n poppler-utils
  dpkg-dev librsvg2-bin acl adduser lintian desktop-file-utils
)
# The tests run their own Firebird server (scripts/fbserver.sh) and need the
# server program; the machine's own Firebird service is not started for them.
SERVER_PACKAGE=firebird3.0-server

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "ok installed"; }

missing=()
for p in "${PACKAGES[@]}"; do
  installed "$p" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Instalacja pakietów: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq -o DPkg::Lock::Timeout=600
  apt-get install -y -qq -o DPkg::Lock::Timeout=600 --no-install-recommends "${missing[@]}"
fi

if ! installed "$SERVER_PACKAGE"; then
  echo "Instalacja pakietu $SERVER_PACKAGE (bez uruchamiania usługi systemowej)"
  export DEBIAN_FRONTEND=noninteractive
  # invoke-rc.d asks policy-rc.d whether a service may start; 101 forbids it.
  # A policy already in place (containers have one) is left as it is.
  POLICY=/usr/sbin/policy-rc.d
  own_policy=0
  if [ ! -e "$POLICY" ]; then
    printf '#!/bin/sh\nexit 101\n' >"$POLICY"
    chmod 755 "$POLICY"
    own_policy=1
    trap 'rm -f "$POLICY"' EXIT
  fi
  apt-get install -y -qq --no-install-recommends "$SERVER_PACKAGE"
  # Installed here only for the tests: the machine's service stays disabled.
  if command -v systemctl >/dev/null; then
    systemctl disable --quiet firebird3.0.service >/dev/null 2>&1 || true
  fi
  if [ -e /etc/init.d/firebird3.0 ] && command -v update-rc.d >/dev/null; then
    update-rc.d firebird3.0 disable >/dev/null 2>&1 || true
  fi
  if [ "$own_policy" = 1 ]; then
    rm -f "$POLICY"
    trap - EXIT
  fi
fi
# The embedded engine keeps its lock files here.
mkdir -p /tmp/firebird
