#!/usr/bin/env bash
# Runs a test program on a real X server with a window manager, where the desktop and not Qt
# places, sizes and maximises the windows: an Xvfb server on a free display and Openbox on it,
# started here and stopped when the program ends (both installed by scripts/install-deps.sh).
#   kvt_gestore_finestre.sh <program> [arguments]
# The screen is 1280 x 1024, or the size in KVT_SCHERMO ("1024x600").
set -euo pipefail
for comando in Xvfb openbox xprop xwininfo xwd; do
    if ! command -v "$comando" >/dev/null; then
        echo "$comando non installato: lo installa scripts/install-deps.sh" >&2
        exit 1
    fi
done
cartella=$(mktemp -d)
xvfb=
gestore=
fine() {
    if [ -n "$gestore" ]; then kill "$gestore" 2>/dev/null || true; fi
    if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; fi
    wait 2>/dev/null || true
    rm -rf "$cartella"
}
trap fine EXIT

# The rounds of 0.1 s a server may take to come up: 100 (10 s) on a machine no busier than its
# processors, as many times more as the machine's load over its processors (the load average of the
# last minute, /proc/loadavg), at most five times: on a busy machine the servers come up as late, in
# their time, as on a quiet one.
giri() {
    local carico
    read -r carico _ </proc/loadavg
    awk -v c="$carico" -v p="$(nproc)" 'BEGIN { f = c / p; if (f < 1) f = 1; if (f > 5) f = 5; printf "%d", 100 * f }'
}

# Starts Xvfb on a free display and Openbox on it; false when either does not come up. Xvfb
# chooses a free display and writes its number once it accepts connections; the window manager is
# ready once it has announced itself on the root window.
avvia() {
    : >"$cartella/display"
    Xvfb -displayfd 3 -screen 0 "${KVT_SCHERMO:-1280x1024}x24" -nolisten tcp 3>"$cartella/display" 2>"$cartella/xvfb.log" &
    xvfb=$!
    for _ in $(seq 1 "$(giri)"); do
        [ -s "$cartella/display" ] && break
        sleep 0.1
    done
    [ -s "$cartella/display" ] || return 1
    export DISPLAY=":$(head -n1 "$cartella/display")"
    openbox --sm-disable 2>"$cartella/openbox.log" &
    gestore=$!
    for _ in $(seq 1 "$(giri)"); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        kill -0 "$gestore" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# Now and then, among several servers started at once on a busy machine, Openbox cannot open the
# display Xvfb has just announced: both are started again, three times at most.
for tentativo in 1 2 3; do
    avvia && break
    if [ -n "$gestore" ]; then kill "$gestore" 2>/dev/null || true; fi
    if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; fi
    wait 2>/dev/null || true
    gestore=
    xvfb=
    if [ "$tentativo" = 3 ]; then
        echo "Xvfb o Openbox non avviati:" >&2
        cat "$cartella/xvfb.log" "$cartella/openbox.log" >&2
        exit 1
    fi
done

export QT_QPA_PLATFORM=xcb
"$@"
