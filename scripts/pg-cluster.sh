#!/usr/bin/env bash
# A PostgreSQL cluster of the test run: `start DIR` makes a new one in DIR on a
# free loopback port and writes DIR/server.ini (port, roles) and DIR/pgpass,
# gathered with the other clusters' into DIR/../pgpass (libpq's password
# file); `stop DIR` stops it. initdb and the server run as
# the postgres user, so DIR must be reachable by it (CMake chooses a folder
# under /var/tmp when the build lies where it is not, under /root say).
#
# Roles: qv_admin (superuser, for the tests' own setup), qv_engineer (the
# engineers' role), qv_reader and qv_stranger (given rights per library by the
# tests), qv_prompted (no line in the password file: the module asks), and
# qv_mistaken (the password file holds a wrong password).
set -euo pipefail
action=${1:?start or stop}
dir=${2:?cluster folder}
bin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)
as_postgres() { if [ "$(id -un)" = postgres ]; then "$@"; else runuser -u postgres -- "$@"; fi; }

stop_cluster() {
  if [ -f "$dir/data/postmaster.pid" ]; then
    as_postgres "$bin/pg_ctl" -D "$dir/data" -m fast -w -t 30 stop >/dev/null 2>&1 || true
  fi
}

# A port no program listens on, as far as can be told: a taken one makes the
# server's start fail, and the start is tried again on another.
free_port() {
  local port
  for _ in $(seq 1 50); do
    port=$((20000 + RANDOM % 40000))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then echo "$port"; return; fi
  done
  echo $((20000 + RANDOM % 40000))
}

case "$action" in
stop)
  stop_cluster
  ;;
start)
  stop_cluster  # a cluster left by a run that was killed
  rm -rf "$dir"
  mkdir -p "$dir/data" "$dir/socket"
  chown -R postgres "$dir"
  chmod 700 "$dir/data"
  if ! as_postgres test -w "$dir/data"; then
    echo "pg-cluster: the postgres user cannot reach $dir" >&2
    exit 1
  fi
  password() { head -c 18 /dev/urandom | base64 | tr -d '/+='; }
  admin=$(password) engineer=$(password) reader=$(password) stranger=$(password) prompted=$(password) mistaken=$(password)
  umask 077
  printf '%s\n' "$admin" > "$dir/admin.pw"
  chown postgres "$dir/admin.pw"
  as_postgres "$bin/initdb" -D "$dir/data" -U qv_admin -E UTF8 --locale=C.UTF-8 --auth-host=scram-sha-256 \
    --auth-local=scram-sha-256 --pwfile="$dir/admin.pw" >"$dir/initdb.log" 2>&1
  rm -f "$dir/admin.pw"
  port=""
  for attempt in 1 2 3 4 5 6 7 8; do
    port=$(free_port)
    if as_postgres "$bin/pg_ctl" -D "$dir/data" -w -t 30 -l "$dir/server.log" \
         -o "-p $port -k $dir/socket -c listen_addresses=127.0.0.1 -c max_connections=200 -c log_statement=none" start >/dev/null; then
      break
    fi
    port=""
  done
  [ -n "$port" ] || { echo "pg-cluster: the server did not start" >&2; cat "$dir/server.log" >&2; exit 1; }
  {
    for role in admin engineer reader stranger; do
      eval "printf '127.0.0.1:%s:*:qv_%s:%s\n' \"$port\" $role \"\$$role\""
    done
    printf '127.0.0.1:%s:*:qv_mistaken:%s\n' "$port" "not-$mistaken"
  } > "$dir/pgpass"
  chmod 600 "$dir/pgpass"
  # One password file for every cluster of the run (PGPASSFILE names it),
  # written under a lock: the clusters start side by side.
  parent=$(dirname "$dir")
  (
    flock 9
    cat "$parent"/*/pgpass > "$parent/pgpass.new" 2>/dev/null || true
    chmod 600 "$parent/pgpass.new"
    mv "$parent/pgpass.new" "$parent/pgpass"
  ) 9>"$parent/.pgpass.lock"
  PGPASSFILE="$dir/pgpass" psql -q -h 127.0.0.1 -p "$port" -U qv_admin -d postgres -v ON_ERROR_STOP=1 >/dev/null <<SQL
CREATE ROLE qv_engineer LOGIN PASSWORD '$engineer';
CREATE ROLE qv_reader LOGIN PASSWORD '$reader';
CREATE ROLE qv_stranger LOGIN PASSWORD '$stranger';
CREATE ROLE qv_prompted LOGIN PASSWORD '$prompted';
CREATE ROLE qv_mistaken LOGIN PASSWORD '$mistaken';
SQL
  # The password the module's login dialog is given in the tests.
  printf '[server]\r\nport=%s\r\ndata=%s\r\nprompted=%s\r\n' "$port" "$dir/data" "$prompted" > "$dir/server.ini"
  echo "pg-cluster: port $port in $dir"
  ;;
*)
  echo "usage: pg-cluster.sh start|stop DIR" >&2
  exit 2
  ;;
esac
