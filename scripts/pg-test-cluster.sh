#!/usr/bin/env bash
# A throwaway PostgreSQL cluster for the tests: "start DIR PORT" makes a cluster in DIR that
# listens only on a socket in DIR and creates the database olva_test owned by the user
# olva; "stop DIR" stops it and removes DIR. The server refuses to run as root: a root
# caller runs it as the system's postgres user.
set -euo pipefail

action=${1:?start or stop}
dir=${2:?folder}
port=${3:-55433}

bin=""
for candidate in /usr/lib/postgresql/*/bin; do
  [ -x "$candidate/initdb" ] && bin=$candidate
done
if [ -z "$bin" ]; then
  echo "pg-test-cluster: no PostgreSQL server installed (initdb not found)" >&2
  exit 1
fi

as_owner=()
if [ "$(id -u)" -eq 0 ]; then
  as_owner=(runuser -u postgres --)
fi

stop() {
  if [ -f "$dir/data/postmaster.pid" ]; then
    "${as_owner[@]}" "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$dir"
}

case "$action" in
  start)
    stop
    mkdir -p "$dir"
    chmod 700 "$dir"
    if [ "${#as_owner[@]}" -gt 0 ]; then chown postgres "$dir"; fi
    "${as_owner[@]}" "$bin/initdb" -D "$dir/data" -U olva --auth=trust -E UTF8 --locale=C \
      >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; exit 1; }
    "${as_owner[@]}" "$bin/pg_ctl" -D "$dir/data" -w -l "$dir/server.log" \
      -o "-p $port -k $dir -c listen_addresses='' -c fsync=off -c max_connections=200" start \
      >/dev/null || { cat "$dir/server.log" >&2; exit 1; }
    "$bin/psql" -h "$dir" -p "$port" -U olva -d postgres -qc "CREATE DATABASE olva_test" >/dev/null
    echo "postgresql://olva@/olva_test?host=$dir&port=$port"
    ;;
  stop)
    stop
    ;;
  *)
    echo "usage: $0 start|stop DIR [PORT]" >&2
    exit 2
    ;;
esac
