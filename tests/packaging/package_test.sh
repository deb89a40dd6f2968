#!/bin/bash
# Builds the Debian package from a finished build folder and checks it as
# Debian and a treasurer would: its files, its dependencies, the menu
# entries, lintian, and the data set-up its postinst runs, on a folder that
# already holds the books and on an empty one.
# Usage: package_test.sh BUILD_DIR
set -uo pipefail
BUILD="$(cd "$1" && pwd)"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
failures=0
section_failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# Closes a group of checks: "ok" only when none of them failed.
ok() { [ "$failures" -eq "$section_failures" ] && echo "ok: $*"; section_failures=$failures; }

cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$WORK/out" >"$WORK/cpack.log" 2>&1 ||
  { cat "$WORK/cpack.log"; echo "FAIL: cpack"; exit 1; }
DEB="$(ls "$WORK"/out/orva_*_"$(dpkg --print-architecture)".deb 2>/dev/null)"
[ -f "$DEB" ] || { cat "$WORK/cpack.log"; echo "FAIL: no orva_<version>_<arch>.deb"; exit 1; }
echo "package: $(basename "$DEB")"

# The file list: the programs in /usr/bin, what the postinst needs, the menu,
# icons, manual pages and Debian's documents; nothing in /opt and no data.
dpkg-deb -c "$DEB" | awk '{print $NF}' >"$WORK/files"
for f in ./usr/bin/Orva ./usr/bin/Dearchiwizacja \
  ./usr/share/orva/schema.sql ./usr/share/orva/orva-setup-data ./usr/share/orva/orva-create-db \
  ./usr/share/applications/orva.desktop ./usr/share/applications/orva-dearchiwizacja.desktop \
  ./usr/share/icons/hicolor/scalable/apps/orva.svg \
  ./usr/share/icons/hicolor/scalable/apps/orva-dearchiwizacja.svg \
  ./usr/share/icons/hicolor/48x48/apps/orva.png \
  ./usr/share/icons/hicolor/256x256/apps/orva-dearchiwizacja.png \
  ./usr/share/man/man1/Orva.1.gz ./usr/share/man/man1/Dearchiwizacja.1.gz \
  ./usr/share/doc/orva/copyright ./usr/share/doc/orva/changelog.gz \
  ./usr/lib/tmpfiles.d/orva.conf; do
  grep -qxF "$f" "$WORK/files" || fail "missing in the package: $f"
done
if grep -E '^\./(opt|var|tmp|home|root)/|\.(GDB|GBK|ini)$' "$WORK/files"; then
  fail "the package carries data or files outside Debian's layout"
fi
ok "file list ($(wc -l <"$WORK/files") entries)"

# Control data: name, dependencies, the postinst.
dpkg-deb -I "$DEB" >"$WORK/info"
depends="$(dpkg-deb -f "$DEB" Depends)"
echo "Depends: $depends"
for d in libqt6widgets6 libqt6printsupport6 libqt6network6 libfbclient2 \
  firebird3.0-server-core firebird3.0-utils fonts-liberation qt6-translations-l10n adduser acl; do
  grep -qE "(^|, )$d( |,|$)" <<<"$depends" || fail "no dependency on $d"
done
grep -qE '\* +postinst ' "$WORK/info" || fail "no executable postinst in the control area"
[ "$(dpkg-deb -f "$DEB" Package)" = orva ] || fail "package name is not orva"
ok "control data"

# The menu entries.
dpkg-deb -x "$DEB" "$WORK/root"
for entry in orva orva-dearchiwizacja; do
  file="$WORK/root/usr/share/applications/$entry.desktop"
  desktop-file-validate "$file" || fail "desktop-file-validate $entry.desktop"
  grep -qx 'Categories=Office;Finance;' "$file" || fail "$entry.desktop is not in Office/Finance"
done
ok "menu entries"

# Lintian: errors fail, warnings are shown.
lintian --tag-display-limit 0 "$DEB" >"$WORK/lintian" 2>&1
cat "$WORK/lintian"
grep -q '^E: ' "$WORK/lintian" && fail "lintian reports errors"
ok "lintian: no errors"

# The data set-up, as the postinst runs it, on a folder holding the books.
SETUP="$WORK/root/usr/share/orva/orva-setup-data"
GROUP="$(id -gn)"
kept="$WORK/kept"
mkdir -p "$kept/Kopia"
head -c 65536 /dev/urandom >"$kept/ORVA.GDB"
printf '[SERWER]\nS=sekretariat\n' >"$kept/stale.ini"
head -c 4096 /dev/urandom >"$kept/Kopia/ORVA.GBK"
chmod 0640 "$kept/ORVA.GDB"
snapshot() { (cd "$1" && find . -mindepth 1 -print0 | sort -z | xargs -0 stat -c '%n %s %a %U %G %Y' &&
  find . -type f -print0 | sort -z | xargs -0 sha256sum); }
before="$(snapshot "$kept")"
"$SETUP" --group "$GROUP" --lock-folder "$WORK/lock" "$kept" || fail "set-up on a folder with data"
"$SETUP" --group "$GROUP" --lock-folder "$WORK/lock" "$kept" || fail "second set-up on a folder with data"
after="$(snapshot "$kept")"
[ "$before" = "$after" ] ||
  { diff <(echo "$before") <(echo "$after"); fail "the set-up changed existing data"; }
ok "existing ORVA.GDB, stale.ini and Kopia/ untouched"
[ "$(stat -c %a "$kept")" = 2770 ] || fail "data folder mode $(stat -c %a "$kept"), not 2770"
getfacl -p "$WORK/lock" 2>/dev/null | grep -qx "default:group:$GROUP:rwx" ||
  fail "the group may not use the lock folder"

# ...and on an empty one: a ready database appears.
fresh="$WORK/fresh"
"$SETUP" --group "$GROUP" --lock-folder "$WORK/lock" "$fresh" || fail "set-up on an empty folder"
[ -d "$fresh/Kopia" ] || fail "no Kopia folder made"
[ "$(stat -c %a "$fresh/ORVA.GDB" 2>/dev/null)" = 660 ] || fail "new ORVA.GDB is not 0660"
getfacl -p "$fresh" 2>/dev/null | grep -qx 'default:group::rwx' ||
  fail "files made in the data folder would not be writable for the group"
rows="$(echo "SELECT 'STANP=' || COUNT(*) FROM STANP; SELECT 'PARAMETRY=' || COUNT(*) FROM PARAMETRY;" |
  isql-fb -q -user SYSDBA -password qornubixe "$fresh/ORVA.GDB" 2>&1)"
grep -q 'STANP=1' <<<"$rows" && grep -q 'PARAMETRY=1' <<<"$rows" ||
  { echo "$rows"; fail "the new ORVA.GDB is not a ready database"; }
ls "$fresh" | grep -v -x -e ORVA.GDB -e Kopia && fail "set-up left other files in the data folder"
ok "data set-up"

[ "$failures" -eq 0 ]
