#!/usr/bin/env bash
# Builds the app in Release and starts it. Extra arguments go to playroom.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DPLAYROOM_BENCH=OFF >/dev/null
cmake --build build-release -j "$(nproc)" --target playroom
exec ./build-release/app/playroom "$@"
