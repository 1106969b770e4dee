#!/usr/bin/env bash
# Installs what is missing, builds every test with g++ under AddressSanitizer and
# UndefinedBehaviorSanitizer and runs them; then checks that clang++ builds it all warning-free.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs="$(nproc)"
# Reuse earlier compilations when ccache is installed (it is optional).
launcher=()
if command -v ccache >/dev/null 2>&1; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi

cmake -S . -B build/debug -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=g++ -DQUORVANE_WERROR=ON "${launcher[@]}" >/dev/null
cmake --build build/debug -j"$jobs"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
ctest --test-dir build/debug --output-on-failure -j"$jobs"

cmake -S . -B build/clang -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ -DQUORVANE_WERROR=ON "${launcher[@]}" >/dev/null
cmake --build build/clang -j"$jobs"
echo "clang++ build: no warnings"
