#!/usr/bin/env bash
# Configures and builds into build/ (the program folder is build/bin): every target, or only
# the targets named (scripts/build.sh gruv builds the program without the tests). The number of
# compilations run at once is KVT_BUILD_JOBS, the machine's cores when unset
# (KVT_BUILD_JOBS=2 scripts/build.sh on a machine shared with others). KVT_AVVISI_COME_ERRORI=1
# makes every compiler warning an error (the CI build); unset or 0, warnings are only printed.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${KVT_BUILD_JOBS:-$(nproc)}
if ! [[ "$jobs" =~ ^[1-9][0-9]*$ ]]; then
    echo "KVT_BUILD_JOBS deve essere un numero intero maggiore di zero (è \"$jobs\")" >&2
    exit 2
fi
case "${KVT_AVVISI_COME_ERRORI:-0}" in
    1) werror=ON ;;
    0) werror=OFF ;;
    *)
        echo "KVT_AVVISI_COME_ERRORI deve essere 1 oppure 0 (è \"$KVT_AVVISI_COME_ERRORI\")" >&2
        exit 2
        ;;
esac
# Passed at every configure: the cache would otherwise keep the choice of an earlier build.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=${KVT_BUILD_TYPE:-RelWithDebInfo} \
    -DKVT_AVVISI_COME_ERRORI=$werror >/dev/null
if [ $# -gt 0 ]; then
    cmake --build build --parallel "$jobs" --target "$@"
else
    cmake --build build --parallel "$jobs"
fi
