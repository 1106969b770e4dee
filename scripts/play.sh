#!/usr/bin/env bash
# Installs what is missing, builds the game in Release and starts it in a window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release --target quorvane -j"$(nproc)"
exec ./build/release/quorvane "$@"
