#!/usr/bin/env bash
# A throwaway PostgreSQL cluster for the tests, on a free localhost port.
#
#   scripts/pg-cluster.sh start ENV_FILE   installs postgresql if missing, makes a
#       cluster in a temporary folder, starts it and writes to ENV_FILE the lines
#       TOMEKEEP_PG_URL=postgresql://... and PGPASSFILE=... for the tests (the
#       password is in that file only, as libpq reads it); prints the address
#   scripts/pg-cluster.sh stop ENV_FILE    stops that cluster and removes its folder
#       and ENV_FILE, whatever state they are in
#
# The server refuses to run as root: as root the cluster belongs to the system
# user tomekeep-pg, made on first use.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
command=${1:-}
env_file=${2:-}
if [ -z "$command" ] || [ -z "$env_file" ]; then
  echo "usage: $0 start|stop ENV_FILE" >&2
  exit 2
fi

server_user=tomekeep-pg
as_server=()
if [ "$(id -u)" -eq 0 ]; then
  as_server=(runuser -u "$server_user" --)
fi

server_bin() {
  local bin
  bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
  if [ -z "$bin" ]; then
    echo "no PostgreSQL server found under /usr/lib/postgresql" >&2
    exit 1
  fi
  echo "$bin"
}

free_port() {
  /usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

start() {
  bash "$here/install-deps.sh" postgres
  local bin folder port password
  bin=$(server_bin)
  folder=$(mktemp -d "${TMPDIR:-/tmp}/tomekeep-pg.XXXXXX")
  # Written first, so that stop finds the folder whatever fails after this.
  printf 'TOMEKEEP_PG_FOLDER=%s\n' "$folder" >"$env_file"
  if [ ${#as_server[@]} -gt 0 ]; then
    id -u "$server_user" >/dev/null 2>&1 ||
      useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$server_user"
    chown "$server_user" "$folder"
  fi
  password=$(/usr/bin/python3 -c 'import secrets; print(secrets.token_hex(16))')
  printf '%s\n' "$password" >"$folder/password"
  chmod 600 "$folder/password"
  if [ ${#as_server[@]} -gt 0 ]; then chown "$server_user" "$folder/password"; fi
  "${as_server[@]}" "$bin/initdb" --pgdata="$folder/data" --username=tomekeep --pwfile="$folder/password" \
    --auth-local=trust --auth-host=scram-sha-256 --encoding=UTF8 --locale=C.UTF-8 --no-sync >"$folder/initdb.log"
  rm -f "$folder/password"
  port=$(free_port)
  "${as_server[@]}" "$bin/pg_ctl" --pgdata="$folder/data" --log="$folder/server.log" --wait \
    --options="-c port=$port -c listen_addresses=127.0.0.1 -c unix_socket_directories=$folder -c fsync=off" start \
    >/dev/null
  "${as_server[@]}" "$bin/createdb" --host="$folder" --port="$port" --username=tomekeep tomekeep_test
  # The tests drop their own schemas with all in them, and an extension made by
  # a library's set-up in one of them would go with it, from under the others'
  # indexes: so the word search's extension is made once, in public.
  "${as_server[@]}" "$bin/psql" --host="$folder" --port="$port" --username=tomekeep --dbname=tomekeep_test \
    --quiet --command='CREATE EXTENSION pg_trgm' >/dev/null
  # libpq refuses a password file that others can read; the tests run as the caller.
  printf '127.0.0.1:%s:*:tomekeep:%s\n' "$port" "$password" >"$folder/pgpass"
  chmod 600 "$folder/pgpass"
  local url="postgresql://tomekeep@127.0.0.1:$port/tomekeep_test"
  printf 'TOMEKEEP_PG_URL=%s\nPGPASSFILE=%s\n' "$url" "$folder/pgpass" >>"$env_file"
  echo "$url"
}

stop() {
  [ -f "$env_file" ] || return 0
  local folder
  folder=$(sed -n 's/^TOMEKEEP_PG_FOLDER=//p' "$env_file")
  if [ -n "$folder" ] && [ -d "$folder" ]; then
    if [ -f "$folder/data/postmaster.pid" ]; then
      "${as_server[@]}" "$(server_bin)/pg_ctl" --pgdata="$folder/data" --mode=immediate --wait stop >/dev/null || true
    fi
    rm -rf "$folder"
  fi
  rm -f "$env_file"
}

case "$command" in
  start) start ;;
  stop) stop ;;
  *) echo "usage: $0 start|stop ENV_FILE" >&2; exit 2 ;;
esac
