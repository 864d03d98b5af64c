#!/usr/bin/env bash
# A private PostgreSQL cluster for the tests: scripts/pg.sh start|stop <run-dir>
# start prints the value for KVT_TEST_PG. As root the server runs as the postgres user. start on a
# run dir whose server was stopped starts that server again, with its databases as they were.
set -euo pipefail
cmd=${1:?start|stop}
run=${2:?run dir}
port=${KVT_PG_PORT:-54329}
PGBIN=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n1)

as_pg() {
    if [ "$(id -u)" = 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

case "$cmd" in
start)
    if [ ! -f "$run/pg/data/PG_VERSION" ]; then
        mkdir -p "$run"
        chmod 755 "$run"
        if [ "$(id -u)" = 0 ]; then
            install -d -o postgres -g postgres -m 700 "$run/pg"
        else
            install -d -m 700 "$run/pg"
        fi
        as_pg "$PGBIN/initdb" -D "$run/pg/data" -U postgres -A trust -E UTF8 --locale=C.UTF-8 >"$run/pg-initdb.log"
        # One role must give its password, as on an office server: the tests of a wrong password use it.
        hba="$run/pg/data/pg_hba.conf"
        as_pg sh -c "{ echo 'local all kvt_password scram-sha-256'; cat '$hba'; } > '$hba.new' && mv '$hba.new' '$hba'"
    elif as_pg "$PGBIN/pg_ctl" -D "$run/pg/data" status >/dev/null 2>&1; then
        # Running already: its connection value again.
        echo "host=$run/pg;port=$port;user=postgres"
        exit 0
    fi
    as_pg "$PGBIN/pg_ctl" -D "$run/pg/data" -l "$run/pg/server.log" -w -t 60 \
        -o "-p $port -k $run/pg -c listen_addresses='' -c fsync=off -c full_page_writes=off -c synchronous_commit=off -c max_connections=300" \
        start >/dev/null
    echo "host=$run/pg;port=$port;user=postgres"
    ;;
stop)
    if [ -d "$run/pg/data" ]; then
        as_pg "$PGBIN/pg_ctl" -D "$run/pg/data" -m fast -w stop >/dev/null || true
    fi
    ;;
*)
    echo "usage: $0 start|stop <run-dir>" >&2
    exit 2
    ;;
esac
