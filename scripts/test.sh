#!/usr/bin/env bash
# Installs what is missing, builds every test with g++ under AddressSanitizer and
# UndefinedBehaviorSanitizer and runs them; then checks every file with clang++ for warnings and
# runs the fuzz targets briefly.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
# QUORVANE_JOBS caps the parallel jobs on a shared machine.
jobs="${QUORVANE_JOBS:-$(nproc)}"
# Reuse earlier compilations when ccache is installed (it is optional).
launcher=()
if command -v ccache >/dev/null 2>&1; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi

cmake -S . -B build/debug -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=g++ -DQUORVANE_WERROR=ON "${launcher[@]}" >/dev/null
cmake --build build/debug -j"$jobs"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
ctest --test-dir build/debug --output-on-failure -j"$jobs"

# clang++ adds its own warnings and libFuzzer. Its build compiles the engine and the game with
# the sanitizers and no optimisation, links the fuzz targets and runs each for a few seconds; the
# game's program, the tools, the tests and the benchmarks are only checked for clang's warnings,
# file by file, since compiling and running them a second time finds nothing the build above
# does not.
cmake -S . -B build/clang -DCMAKE_BUILD_TYPE=Fuzz -DCMAKE_CXX_COMPILER=clang++ -DQUORVANE_WERROR=ON \
  -DQUORVANE_FUZZ=ON -DQUORVANE_CHECK_ONLY_TESTS=ON "${launcher[@]}" >/dev/null
cmake --build build/clang -j"$jobs"
echo "clang++ build: no warnings"
ctest --test-dir build/clang -L fuzz --output-on-failure -j"$jobs"
