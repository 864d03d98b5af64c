#!/usr/bin/env bash
# Installs, builds, starts a private PostgreSQL server (and the local SMTP servers) for the
# tests, runs every test on SQLite and PostgreSQL, and stops what it started.
# The number of tests run at once is KVT_TEST_JOBS, the machine's cores when unset
# (KVT_TEST_JOBS=2 scripts/test.sh on a machine shared with others); KVT_BUILD_JOBS sets the
# compilations of the build as in scripts/build.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
test_jobs=${KVT_TEST_JOBS:-$(nproc)}
if ! [[ "$test_jobs" =~ ^[1-9][0-9]*$ ]]; then
    echo "KVT_TEST_JOBS deve essere un numero intero maggiore di zero (è \"$test_jobs\")" >&2
    exit 2
fi
scripts/install-deps.sh
scripts/build.sh

run=$(mktemp -d /tmp/kvt-test-XXXXXX)
chmod 755 "$run"
cleanup() {
    scripts/pg.sh stop "$run" || true
    if [ -x scripts/smtp.sh ]; then scripts/smtp.sh stop "$run" || true; fi
    rm -rf "$run"
}
trap cleanup EXIT

KVT_TEST_PG=$(scripts/pg.sh start "$run")
export KVT_TEST_PG
if [ -x scripts/smtp.sh ]; then
    eval "$(scripts/smtp.sh start "$run")"
fi
export QT_QPA_PLATFORM=offscreen
export QTWEBENGINE_DISABLE_SANDBOX=1
export XDG_RUNTIME_DIR="$run/xdg"
mkdir -m 700 -p "$XDG_RUNTIME_DIR"

ctest --test-dir build --output-on-failure --parallel "$test_jobs" "$@"
