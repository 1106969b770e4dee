#!/usr/bin/env bash
# Plays the title for 240 frames in a real X11 window (under Xvfb) with the Debug build's
# LeakSanitizer: the window, GL and D-Bus paths that the tests, on SDL's dummy video driver,
# never take. Needs xvfb-run and the Debug build (scripts/test.sh makes it). Exit status 0
# when nothing leaked.
set -euo pipefail
cd "$(dirname "$0")/.."
program=build/debug/quorvane
[ -x "$program" ] || { echo "leak-check: build $program first" >&2; exit 2; }
environment=(LSAN_OPTIONS="suppressions=$PWD/scripts/lsan-x11.supp")
# Mesa unloads its GL driver when the window's display closes, before the leak check at exit:
# the blocks the driver still held (its GL context's) would then look lost. Loaded from the
# start, the driver stays to the end and they are seen held.
driver=$(ls /usr/lib/*/dri/swrast_dri.so 2>/dev/null | head -n 1 || true)
if [ -n "$driver" ]; then environment+=(LD_PRELOAD="$driver" ASAN_OPTIONS="verify_asan_link_order=0"); fi
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
# Four seconds of the title: its music, its frames and the exit. ALSA's complaints that
# Xvfb's machine has no sound card are left out.
set +e
xvfb-run -a env "${environment[@]}" "$program" play --quit-after 240 --data-dir "$data" 2>&1 | grep -v "^ALSA lib"
status=${PIPESTATUS[0]}
exit "$status"
