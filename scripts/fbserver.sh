#!/bin/bash
# A private Firebird server for the tests and benchmarks, never the machine's
# own service.
#
#   fbserver.sh start DIR   starts a Super server rooted in DIR, listening on
#                           127.0.0.1 on a free port; writes DIR/port and DIR/pid
#   fbserver.sh stop DIR    stops it (SIGTERM, then SIGKILL) and removes both
#
# DIR holds the server's own firebird.conf, security database (SYSDBA with
# Orva's password), character-set module and lock folder. The server runs as
# the user who starts it, so it reads and writes whatever test databases that
# user creates, temporary folders included.
set -euo pipefail

FB_LIB=/usr/lib/x86_64-linux-gnu/firebird/3.0
[ -d "$FB_LIB" ] || FB_LIB="$(dirname "$(readlink -f "$(ls /usr/lib/*/firebird/3.0/firebird.msg | head -1)")")"
SERVER=/usr/sbin/firebird
SECURITY_SQL=/usr/share/firebird/3.0/security.sql
PASSWORD=qornubixe

die() { echo "fbserver: $*" >&2; exit 1; }

usage() { die "użycie: $0 start|stop KATALOG"; }

# True when a process with that id runs our server binary.
is_our_server() {
  local pid="$1"
  [ -n "$pid" ] && [ -r "/proc/$pid/cmdline" ] || return 1
  local exe
  exe="$(tr '\0' ' ' <"/proc/$pid/cmdline")"
  [[ "$exe" == "$SERVER"* ]] || return 1
  # The process must have been started with this folder as its root.
  tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "FIREBIRD=$DIR"
}

# True when something listens on 127.0.0.1 or any address on this TCP port.
port_in_use() {
  local hex
  hex="$(printf '%04X' "$1")"
  awk -v p=":$hex" 'NR > 1 && $4 == "0A" && substr($2, length($2) - 4) == p { found = 1 }
                    END { exit !found }' /proc/net/tcp /proc/net/tcp6 2>/dev/null
}

pick_port() {
  local port
  for _ in $(seq 1 200); do
    port=$((20000 + RANDOM % 40000))
    port_in_use "$port" || { echo "$port"; return 0; }
  done
  die "brak wolnego portu"
}

write_config() {
  local port="$1"
  cat >"$DIR/firebird.conf" <<EOF
RemoteServicePort = $port
RemoteBindAddress = 127.0.0.1
SecurityDatabase = $DIR/security3.fdb
ServerMode = Super
UdfAccess = None
EOF
}

# Files the server looks for under its root: messages, plugin list, and the
# character-set module (copied: fbintl.conf names it relative to the root, and
# a symbolic link leaves ISO8859_2 columns unusable).
prepare_root() {
  mkdir -p "$DIR/intl" "$DIR/lock"
  chmod 700 "$DIR/lock"
  cp -fL "$FB_LIB/firebird.msg" "$FB_LIB/plugins.conf" "$DIR/"
  cp -fL "$FB_LIB/intl/fbintl.conf" "$FB_LIB/intl/libfbintl.so" "$DIR/intl/"
  : >"$DIR/databases.conf"
}

# The security database, made through the embedded engine with the server's
# own configuration so that SYSDBA's password lands in it.
make_security_db() {
  [ -s "$DIR/security3.fdb" ] && return 0
  [ -r "$SECURITY_SQL" ] || die "brak $SECURITY_SQL (pakiet firebird3.0-server)"
  local tmp="$DIR/security3.new.fdb"
  rm -f "$tmp"
  printf "create database '%s' user 'SYSDBA';\ninput '%s';\ncommit;\n" \
    "$tmp" "$SECURITY_SQL" |
    FIREBIRD="$DIR" FIREBIRD_LOCK="$DIR/lock" isql-fb -q -bail >"$DIR/security.log" 2>&1 ||
    die "nie utworzono bazy bezpieczeństwa: $(cat "$DIR/security.log")"
  mv -f "$tmp" "$DIR/security3.fdb"
  printf "connect '%s' user 'SYSDBA';\ncreate or alter user SYSDBA password '%s' using plugin Srp;\ncommit;\n" \
    "$DIR/security3.fdb" "$PASSWORD" |
    FIREBIRD="$DIR" FIREBIRD_LOCK="$DIR/lock" isql-fb -q -bail >>"$DIR/security.log" 2>&1 ||
    { rm -f "$DIR/security3.fdb"; die "nie ustawiono hasła SYSDBA: $(cat "$DIR/security.log")"; }
}

start() {
  [ -x "$SERVER" ] || die "brak $SERVER (pakiet firebird3.0-server, scripts/install-deps.sh)"
  mkdir -p "$DIR"
  if [ -s "$DIR/pid" ] && is_our_server "$(cat "$DIR/pid")" && [ -s "$DIR/port" ]; then
    echo "Serwer już działa na 127.0.0.1/$(cat "$DIR/port")"
    return 0
  fi
  rm -f "$DIR/port" "$DIR/pid"
  prepare_root
  write_config 3050 # a placeholder until a free port is chosen
  make_security_db

  local attempt port pid
  for attempt in 1 2 3 4 5; do
    port="$(pick_port)"
    write_config "$port"
    # A session of its own and no inherited descriptors: whoever started the
    # script (CTest, a shell) does not wait for the server.
    FIREBIRD="$DIR" FIREBIRD_LOCK="$DIR/lock" setsid "$SERVER" \
      </dev/null >"$DIR/server.out" 2>&1 &
    pid=$!
    echo "$pid" >"$DIR/pid"
    for _ in $(seq 1 100); do
      if ! kill -0 "$pid" 2>/dev/null; then break; fi
      if port_in_use "$port"; then
        echo "$port" >"$DIR/port.new"
        mv -f "$DIR/port.new" "$DIR/port"
        echo "Serwer Firebird działa na 127.0.0.1/$port (pid $pid, katalog $DIR)"
        return 0
      fi
      sleep 0.1
    done
    # Did not come up (port taken meanwhile, or slow): clear away and retry.
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    rm -f "$DIR/pid"
    echo "fbserver: próba $attempt nieudana: $(tail -3 "$DIR/server.out" 2>/dev/null)" >&2
  done
  die "serwer nie wystartował"
}

stop() {
  local pid
  pid="$(cat "$DIR/pid" 2>/dev/null || true)"
  rm -f "$DIR/port"
  if is_our_server "$pid"; then
    kill -TERM "$pid" 2>/dev/null || true
    for _ in $(seq 1 100); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
      echo "fbserver: serwer nie zakończył się po SIGTERM, SIGKILL" >&2
      kill -KILL "$pid" 2>/dev/null || true
    fi
    echo "Serwer Firebird zatrzymany (pid $pid)"
  else
    echo "Serwer w $DIR nie działa"
  fi
  rm -f "$DIR/pid"
}

[ $# -eq 2 ] || usage
DIR="$(realpath -m "$2")"
case "$1" in
  start) start ;;
  stop) stop ;;
  *) usage ;;
esac
