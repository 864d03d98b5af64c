#!/usr/bin/env bash
# Installs what is needed, builds the program (only what it needs: the tests are built by
# scripts/test.sh) and starts it on its embedded SQLite database.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh gruv
exec build/bin/gruv "$@"
