#!/usr/bin/env bash
# Set-up and start of Tarvex on a Debian 12 machine.
#   ./tarvex.sh run    install what is missing, build, create (or reuse) a local
#                      PostgreSQL cluster with a demo company, start the program
#   ./tarvex.sh test   install what is missing, build, run every test
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="${TARVEX_BUILD:-$here/build}"
data="${TARVEX_DATA:-$here/data}"
config_dir="${XDG_CONFIG_HOME:-$HOME/.config}/tarvex"
accounts="$config_dir/accounts.conf"

packages=(build-essential cmake ninja-build pkg-config git qt6-base-dev libpq-dev postgresql
          libfmt-dev libpugixml-dev libxlsxwriter-dev libcurl4-openssl-dev libsodium-dev libgtest-dev)

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

build_all() {
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" -j "$(nproc)"
}

pg_bin() { ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1; }

# Runs a command as the account that owns the cluster.
as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

start_cluster() {
  local bin; bin="$(pg_bin)"
  if [ ! -f "$data/pg/PG_VERSION" ]; then
    mkdir -p "$data/pg"
    [ "$(id -u)" -eq 0 ] && chown -R postgres:postgres "$data"
    chmod 700 "$data/pg"
    as_owner "$bin/initdb" -D "$data/pg" -U postgres -A trust -E UTF8 --locale=C.UTF-8 --no-instructions >/dev/null
    printf 'local all postgres trust\nlocal all all scram-sha-256\n' > "$data/pg/pg_hba.conf"
    [ "$(id -u)" -eq 0 ] && chown postgres:postgres "$data/pg/pg_hba.conf"
  fi
  if ! as_owner "$bin/pg_ctl" -D "$data/pg" status >/dev/null 2>&1; then
    as_owner "$bin/pg_ctl" -D "$data/pg" -s -w -l "$data/server.log" \
      -o "-k $data -c listen_addresses=" start
  fi
}

psql_admin() { as_owner psql -h "$data" -U postgres -d "${2:-postgres}" -v ON_ERROR_STOP=1 -qAt -c "$1"; }

create_demo() {
  mkdir -p "$config_dir"
  chmod 700 "$config_dir"
  if [ ! -f "$accounts" ]; then
    local pw; pw="$(head -c 18 /dev/urandom | base64 | tr -d '/+=')"
    umask 077
    printf 'HOST=%s\nUSER2=tarvex\nPUSER21=%s\n' "$data" "$pw" > "$accounts"
    chmod 600 "$accounts"
  fi
  local pw; pw="$(sed -n 's/^PUSER21=//p' "$accounts")"
  if [ -z "$(psql_admin "SELECT 1 FROM pg_roles WHERE rolname='tarvex'")" ]; then
    psql_admin "CREATE ROLE tarvex LOGIN PASSWORD '$pw'"
  fi
  if [ -z "$(psql_admin "SELECT 1 FROM pg_database WHERE datname='tarvex_demo'")" ]; then
    psql_admin "CREATE DATABASE tarvex_demo OWNER tarvex"
  fi
  psql_admin "CREATE EXTENSION IF NOT EXISTS postgres_fdw" tarvex_demo >/dev/null
  [ -f "$build/dblist.dbl" ] || printf 'Demo Broking Ltd 2026-27|tarvex_demo|SYSADM\n' > "$build/dblist.dbl"
  TARVEX_ACCOUNTS="$accounts" "$build/tarvex-setup" --data-source tarvex_demo --owner SYSADM \
    --company "Demo Broking Ltd" --admin ADMIN --first-signon-file "$data/.first-signon"
}

case "${1:-}" in
  run)
    install_missing
    build_all
    start_cluster
    create_demo
    cd "$build"
    if [ -f "$data/.first-signon" ]; then
      # The first start signs the administrator on; the password reaches the
      # program through its environment, never its command line.
      pw="$(cat "$data/.first-signon")"; rm -f "$data/.first-signon"
      TARVEX_ACCOUNTS="$accounts" TARVEX_SIGNON_PASSWORD="$pw" exec "$build/tarvex" ADMIN - tarvex_demo SYSADM
    fi
    TARVEX_ACCOUNTS="$accounts" exec "$build/tarvex"
    ;;
  test)
    install_missing
    build_all
    cd "$build"
    ctest --output-on-failure -j "$(nproc)"
    ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
