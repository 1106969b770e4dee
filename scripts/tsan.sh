#!/usr/bin/env bash
# Builds the engine's audio and interface tests and the game under ThreadSanitizer (clang,
# build/tsan) and runs them: the audio tests, the text libraries' opening on a worker racing
# their first uses, then four seconds of play with SDL's dummy video and audio
# drivers (the sound device's thread, the music stream's worker and the effects' worker all
# run beside the game) and, where xvfb-run is installed, the same in an X11 window. Exit status
# 0 when no race was reported. Not part of scripts/test.sh: the build alone is a few minutes.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${QUORVANE_JOBS:-$(nproc)}"
launcher=()
if command -v ccache >/dev/null 2>&1; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S . -B build/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="-fsanitize=thread -O1 -g" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" \
  "${launcher[@]}" >/dev/null
cmake --build build/tsan -j"$jobs" --target tests_audio tests_ui quorvane
export TSAN_OPTIONS="suppressions=$PWD/scripts/tsan.supp"
export SDL_AUDIODRIVER=dummy
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
SDL_VIDEODRIVER=dummy build/tsan/tests_audio --gtest_brief=1
SDL_VIDEODRIVER=dummy build/tsan/tests_ui --gtest_brief=1 --gtest_filter='TextLibraries.*'
SDL_VIDEODRIVER=dummy build/tsan/quorvane play --quit-after 240 --data-dir "$data"
SDL_VIDEODRIVER=dummy build/tsan/quorvane play --level assets/levels/LVL0.json --quit-after 240 --data-dir "$data"
if command -v xvfb-run >/dev/null 2>&1; then
  xvfb-run -a build/tsan/quorvane play --quit-after 240 --data-dir "$data"
fi
echo "ThreadSanitizer: no races"
