#!/usr/bin/env bash
# Builds the app in Release and starts it. Extra arguments go to playroom.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DPLAYROOM_BENCH=OFF >/dev/null
jobs=$(nproc)
mem_jobs=$(awk '/MemAvailable/ {print int($2 / 1500000)}' /proc/meminfo 2>/dev/null || echo "$jobs")
[ "$mem_jobs" -lt "$jobs" ] && jobs=$mem_jobs
[ "$jobs" -lt 1 ] && jobs=1
cmake --build build-release -j "$jobs" --target playroom
exec ./build-release/app/playroom "$@"
