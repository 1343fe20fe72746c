#!/usr/bin/env bash
# Builds the app in Release and starts it, with the local content server on 127.0.0.1 serving
# the downloadable games and the shapes game's demo level files. Extra arguments go to playroom.
# The server stops when the app ends.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DPLAYROOM_BENCH=OFF >/dev/null
jobs=$(nproc)
mem_jobs=$(awk '/MemAvailable/ {print int($2 / 1500000)}' /proc/meminfo 2>/dev/null || echo "$jobs")
[ "$mem_jobs" -lt "$jobs" ] && jobs=$mem_jobs
[ "$jobs" -lt 1 ] && jobs=1
cmake --build build-release -j "$jobs" --target playroom playroom-server playroom_content_data

port=${PLAYROOM_SERVER_PORT:-8787}
server_data=$(mktemp -d)

# The app's settings point the account client and the banners at the local server. A first run
# writes them with a fresh access key; the server reads the key from a file only it can read.
app_data="${XDG_DATA_HOME:-${HOME:-/tmp}/.local/share}/playroom"
settings="$app_data/settings.json"
if [ ! -f "$settings" ]; then
  mkdir -p "$app_data"
  key=$(head -c 16 /dev/urandom | od -An -tx1 | tr -d ' \n')
  (umask 077 && printf '{"account_url": "http://127.0.0.1:%s", "account_access_key": "%s",\n "menu_banner_url": "http://127.0.0.1:%s/banners/menu.json",\n "shapes_banner_url": "http://127.0.0.1:%s/adv/zovra/json.txt"}\n' \
    "$port" "$key" "$port" "$port" >"$settings")
fi
account_args=()
key=$(sed -n 's/.*"account_access_key": *"\([^"]*\)".*/\1/p' "$settings" | head -n 1)
if [ -n "$key" ]; then
  (umask 077 && printf '%s\n' "$key" >"$server_data/account.key")
  account_args=(--account-key-file "$server_data/account.key")
fi

./build-release/tools/playroom-server/playroom-server --port "$port" --data "$server_data" \
  --content build-release/content-data/server --levels build-release/content-data/server/levels \
  "${account_args[@]}" >"$server_data/server.log" 2>&1 &
server_pid=$!
trap 'kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; rm -rf "$server_data"' EXIT

export PLAYROOM_CONTENT_URL="http://127.0.0.1:$port"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [[ " $* " != *" --headless "* ]]; then
  echo "playroom: no display found; running headless and writing screenshots to ./screenshots" >&2
  mkdir -p screenshots
  ./build-release/app/playroom --headless --frames 600 --screenshot screenshots/menu.png "$@"
else
  ./build-release/app/playroom "$@"
fi
