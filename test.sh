#!/usr/bin/env bash
# Builds and runs every test: once in a normal build, once under AddressSanitizer
# and UndefinedBehaviorSanitizer. Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/deps.sh

# One compile job per core, but no more than the free memory carries (about 1.5 GB each).
jobs=$(nproc)
mem_jobs=$(awk '/MemAvailable/ {print int($2 / 1500000)}' /proc/meminfo 2>/dev/null || echo "$jobs")
[ "$mem_jobs" -lt "$jobs" ] && jobs=$mem_jobs
[ "$jobs" -lt 1 ] && jobs=1
status=0

run_suite() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  echo "== ctest in $dir"
  (cd "$dir" && ctest --output-on-failure -j "$jobs" --timeout 300) || status=1
}

# Warnings are errors here (-Wall -Wextra -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual).
run_suite build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLAYROOM_WERROR=ON
run_suite build-asan -DCMAKE_BUILD_TYPE=Debug -DPLAYROOM_SANITIZE=ON -DPLAYROOM_BENCH=OFF -DPLAYROOM_WERROR=ON

exit $status
