#!/usr/bin/env bash
# A headless race sent to a leaderboard server with --server: verified and listed under its name, a
# slower run of the same device keeps the listed time, a server that cannot be reached is said and fails.
# Usage: server_headless_race.sh PROGRAM SERVER_PROGRAM
set -euo pipefail
program="$1"
server_program="$2"
folder="$(mktemp -d)"
trap 'kill "$server" 2>/dev/null; rm -rf "$folder"' EXIT
port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
"$server_program" --program "$program" --port "$port" --data "$folder/server" >"$folder/server.log" 2>&1 &
server=$!
for _ in $(seq 100); do grep -q listening "$folder/server.log" && break; sleep 0.05; done
mkdir "$folder/device" "$folder/another-device"
device="$folder/device"
race() {
  "$program" --headless --race Basic --level 0 --autopilot --data-dir "$device" "$@" 2>/dev/null | tail -1
}
fail() { echo "FAILED: $*"; exit 1; }

said="$(race --seed 3 --server "http://127.0.0.1:$port" --name "dj mike")"
[[ "$said" == "online: verified on Basic level 0, rank 1 in 01:21.92" ]] || fail "first run: $said"
said="$(race --seed 5 --server "http://127.0.0.1:$port" --name "dj mike")"
[[ "$said" == *"stays 01:21.92 (rank 1)"* ]] || fail "a slower run of the same device: $said"
device="$folder/another-device"
said="$(BRISAVEL_SERVER="http://127.0.0.1:$port" race --seed 9)"
[[ "$said" == "online: verified on Basic level 0, rank 1 in 01:17.04" ]] || fail "the installation's server: $said"
board="$(python3 -c "import json, urllib.request; print(json.load(urllib.request.urlopen('http://127.0.0.1:$port/v1/boards/Basic/0'))['runs'])")"
[[ "$board" == *"'name': 'Skipper'"*"'name': 'dj mike'"* ]] || fail "the board: $board"
# A player's course: its map goes with the run, and its board is its own.
mkdir "$folder/course"
cp "$(dirname "$0")/../assets/CourseTemplate/my-course.tmx" "$(dirname "$0")/../assets/CourseTemplate/sea_tiles.png" "$folder/course/"
said="$("$program" --headless --race "$folder/course/my-course.tmx" --level 0 --autopilot --seed 3 --data-dir "$device" \
  --server "http://127.0.0.1:$port" 2>/dev/null | tail -1)"
[[ "$said" == "online: verified on My course level 0, rank 1 in "* ]] || fail "a player's course: $said"
if said="$(race --seed 9 --server http://127.0.0.1:1)"; then fail "an unreachable server passed: $said"; fi
[[ "$(race --seed 9 --server http://127.0.0.1:1 || true)" == *"could not be reached"* ]] || fail "unreachable: not said"
echo "server_headless_race: passed"
