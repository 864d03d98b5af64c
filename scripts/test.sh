#!/usr/bin/env bash
# Installs, builds, starts a private PostgreSQL server (and the local SMTP servers) for the
# tests, runs every test on SQLite and PostgreSQL, and stops what it started.
set -euo pipefail
cd "$(dirname "$0")/.."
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

ctest --test-dir build --output-on-failure --parallel "$(nproc)" "$@"
