#!/usr/bin/env bash
# The program's exit code and its words tell the truth: runs whose pictures cannot be written, whose
# content is missing or whose options are out of range fail and say why; the data folder is used in
# every mode; the log shows info and above unless asked.
# Usage: program_exit_codes.sh PROGRAM SANDBOX ASSETS
set -uo pipefail
program="$1"
sandbox="$2"
assets="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
race=(--headless --race Basic --level 0 --seed 7 --autopilot)

# A copy of the content without the home screen's title font, course buttons and logo.
partial="$work/partial"
cp -r "$assets" "$partial"
rm "$partial/fonts/commando.ttf" "$partial/CourseButtons.plist" "$partial/logo-transparent.png"
# A folder that cannot be made: its parent is a file.
touch "$work/file"
unusable="$work/file/data"

# expect NAME CODE PATTERN COMMAND...: the command exits with CODE and its output matches PATTERN
# (an extended regular expression; "!" before it: must not match).
expect() {
  local name="$1" code="$2" pattern="$3"
  shift 3
  local out rc
  out="$("$@" 2>&1)"
  rc=$?
  local ok=1
  [ "$rc" -eq "$code" ] || ok=0
  if [ "${pattern:0:1}" = "!" ]; then
    grep -Eq -- "${pattern:1}" <<<"$out" && ok=0
  else
    grep -Eq -- "$pattern" <<<"$out" || ok=0
  fi
  if [ "$ok" -eq 0 ]; then
    echo "FAILED: $name: exit $rc (expected $code), output:"
    sed 's/^/    /' <<<"$out" | tail -20
    failures=$((failures + 1))
  else
    echo "ok: $name"
  fi
}

expect "a race whose screenshot cannot be written" 1 "screenshot not written: $work/none/s.png" \
  "$program" "${race[@]}" --screenshot "$work/none/s.png"
expect "the race's result is still printed" 1 "^terminated with success" \
  "$program" "${race[@]}" --screenshot "$work/none/s.png"
expect "a race whose track cannot be written" 1 "track picture not written: $work/none/t.png" \
  "$program" "${race[@]}" --track "$work/none/t.png"
expect "a race with both pictures written" 0 "^screenshot $work/s.png" \
  "$program" "${race[@]}" --screenshot "$work/s.png" --track "$work/t.png"

expect "a headless run on an asset folder that does not exist" 1 "Asset folder \"$work/nothing/\" does not exist" \
  "$program" --headless --assets "$work/nothing"
expect "a race on an asset folder that does not exist" 1 "Asset folder \"$work/nothing/\" does not exist" \
  "$program" "${race[@]}" --assets "$work/nothing"
for missing in fonts/commando.ttf CourseButtons.plist logo-transparent.png; do
  expect "a headless run without $missing names it" 1 "$partial/$missing" \
    "$program" --headless --assets "$partial"
done
expect "a race without some content fails after its result" 1 "content errors" \
  "$program" "${race[@]}" --assets "$partial"
# The sea's tile sheet cut short, and a map whose tiles point past their tileset.
damagedTiles="$work/damaged-tiles"
cp -r "$assets" "$damagedTiles"
head -c 4000 "$assets/TileMaps/sea_tiles.png" >"$damagedTiles/TileMaps/sea_tiles.png"
expect "--check-assets decodes the tile pictures" 1 "sea_tiles.png\) is not readable" \
  "$program" --check-assets --assets "$damagedTiles"
pastTiles="$work/past-tiles"
cp -r "$assets" "$pastTiles"
# Two tiles left in the sea's tileset: the map's others point past it.
sed -i 's/tilecount="16"/tilecount="2"/' "$pastTiles/TileMaps/sailingField_basic.tmx"
expect "--check-assets counts tiles past their tileset" 1 "[0-9]+ tiles of layer \"Sea\" point past their tileset" \
  "$program" --check-assets --assets "$pastTiles"
expect "the sandbox on an asset folder that does not exist" 1 "Asset folder \"$work/nothing/\" does not exist" \
  "$sandbox" --assets "$work/nothing" --screenshot "$work/sandbox.png"
expect "the sandbox without its sheet names it" 1 "SailBoatImages.plist" \
  "$sandbox" --assets "$work" --screenshot "$work/sandbox.png"
expect "the sandbox with its content" 0 "!." "$sandbox" --screenshot "$work/sandbox.png"

expect "a headless run keeps its data in --data-dir" 0 "!cannot" \
  "$program" --headless --frames 2 --data-dir "$work/data"
[ -s "$work/data/analytics.jsonl" ] || { echo "FAILED: no analytics.jsonl in the headless run's --data-dir"; failures=$((failures + 1)); }
expect "a race keeps its data in --data-dir" 0 "^terminated with success" \
  "$program" "${race[@]}" --data-dir "$work/racedata"
[ -s "$work/racedata/settings.db" ] || { echo "FAILED: no settings.db in the race's --data-dir"; failures=$((failures + 1)); }
expect "--check-assets keeps its data in --data-dir" 0 "0 asset problems" \
  "$program" --check-assets --data-dir "$work/checkdata"
[ -d "$work/checkdata" ] || { echo "FAILED: --check-assets did not use its --data-dir"; failures=$((failures + 1)); }
expect "an unusable data folder is said once, and the run goes on" 0 \
  "Data folder \"$unusable\" cannot be used \(.*\); settings are kept in memory for this run" \
  "$program" --headless --frames 2 --data-dir "$unusable"
lines="$("$program" --headless --frames 2 --data-dir "$unusable" 2>&1 | grep -c "$unusable")"
[ "$lines" -eq 1 ] || { echo "FAILED: the unusable data folder is named on $lines lines"; failures=$((failures + 1)); }
expect "a race on an unusable data folder still sails" 0 "^terminated with success" \
  "$program" "${race[@]}" --data-dir "$unusable"

expect "--frames says its range" 2 "--frames expects a whole number from 1 to 100000000" \
  "$program" --headless --frames 99999999999
expect "--level says its range" 2 "--level expects a whole number from 0 to 99" \
  "$program" --headless --race Basic --level 100
expect "--seed says its range" 2 "--seed expects a whole number from 0 to 2147483647" \
  "$program" --headless --seed -1
expect "--window says its range" 2 "--window expects WIDTHxHEIGHT, each from 64 to 16384" \
  "$program" --headless --window 10x10

expect "traces are hidden by default" 0 "!m_floatingObjects.push_back" "$program" "${race[@]}"
expect "the game's race messages show by default" 0 "^Ok, the buoy is passed" "$program" "${race[@]}"
expect "--verbose shows the traces" 0 "^m_floatingObjects.push_back\(floatingObject\);" \
  "$program" "${race[@]}" --verbose
expect "BRISAVEL_LOG=debug shows the traces" 0 "^Ok, in buoy zone" env BRISAVEL_LOG=debug "$program" "${race[@]}"
expect "BRISAVEL_LOG=warning hides the race messages" 0 "!Race started" \
  env BRISAVEL_LOG=warning "$program" "${race[@]}"
expect "a wrong BRISAVEL_LOG is said" 0 "BRISAVEL_LOG=\"loud\" is not a log priority" \
  env BRISAVEL_LOG=loud "$program" --headless --frames 2

expect "a race writes its replay" 0 "^replay $work/r.replay: [0-9]+ helm commands, [0-9]+ steps" \
  "$program" "${race[@]}" --save-replay "$work/r.replay"
expect "a replay sailed again is the race it claims" 0 "^replay matches: terminated with success" \
  "$program" --replay "$work/r.replay" --screenshot "$work/replay.png" --track "$work/replay-track.png"
[ -s "$work/replay.png" ] && [ -s "$work/replay-track.png" ] ||
  { echo "FAILED: --replay wrote no screenshot or track"; failures=$((failures + 1)); }
expect "a replay that cannot be written fails after the result" 1 "replay not written: $work/none/r.replay" \
  "$program" "${race[@]}" --save-replay "$work/none/r.replay"
head -c 100 "$work/r.replay" >"$work/cut.replay"
expect "a replay's verdict for programs" 0 '^replay-verdict \{"matches":true,"course":"Basic","course_hash":"[0-9a-f]{16}","level":0,"time_steps":[0-9]+,"status":"success"\}$' \
  "$program" --replay "$work/r.replay" --data-dir "$work/verifying"
expect "a replay cut short is refused" 1 "^replay $work/cut.replay refused: the packed data is damaged" \
  "$program" --replay "$work/cut.replay"
# The same file claiming one second less (its packed content unpacked, the time changed, packed again).
python3 - "$work/r.replay" "$work/forged.replay" <<'PY'
import sys, zlib
data = open(sys.argv[1], "rb").read()
content = zlib.decompress(data[5:])
at = 0
def varint():
    global at
    value, shift = 0, 0
    while True:
        byte = content[at]; at += 1
        value |= (byte & 0x7F) << shift; shift += 7
        if not byte & 0x80: return value
def skip_text():
    global at
    n = varint(); at += n
skip_text(); at += 8; varint(); varint(); skip_text(); varint()
start = at
time = varint()
time = (time >> 1) ^ -(time & 1)
forged = (time - 25) << 1 if time - 25 >= 0 else ((-(time - 25)) << 1) - 1
out = bytearray()
while True:
    out.append((forged & 0x7F) | (0x80 if forged > 0x7F else 0)); forged >>= 7
    if not forged: break
open(sys.argv[2], "wb").write(data[:5] + zlib.compress(content[:start] + bytes(out) + content[at:], 9))
PY
expect "a replay claiming another time is caught" 1 "^replay differs from step [0-9]+: it claims terminated with success" \
  "$program" --replay "$work/forged.replay"
expect "a forged replay's verdict says it does not match" 1 '^replay-verdict \{"matches":false,"reason":"replay differs from step' \
  "$program" --replay "$work/forged.replay"
expect "--save-replay needs a race" 2 "--save-replay writes a headless race's replay" \
  "$program" --headless --save-replay "$work/x.replay"

# A player's course is known by its content: given with the replay, or kept in the data folder.
cp "$assets/CourseTemplate/my-course.tmx" "$assets/CourseTemplate/sea_tiles.png" "$work/"
expect "a player's course writes its replay" 0 "^replay $work/course.replay: [0-9]+ helm commands" \
  "$program" --headless --race "$work/my-course.tmx" --seed 4 --autopilot --save-replay "$work/course.replay"
expect "a player's course's replay sails on the map given with it" 0 "^replay matches: terminated with success" \
  "$program" --replay "$work/course.replay" --race "$work/my-course.tmx"
mkdir -p "$work/player/courses"
cp "$work/my-course.tmx" "$work/sea_tiles.png" "$work/player/courses/"
expect "a player's course's replay finds its map in the data folder" 0 "^replay matches: terminated with success" \
  "$program" --replay "$work/course.replay" --data-dir "$work/player"
expect "a player's course's replay without its map says where to give it" 1 \
  "^replay $work/course.replay cannot be sailed: no course named \"My course\" with its content: give its map" \
  "$program" --replay "$work/course.replay"
sed 's/name="levels" value="[^"]*"/name="levels" value="170 150"/' "$work/my-course.tmx" >"$work/edited.tmx"
expect "an edited map is not the course of the replay" 1 "cannot be sailed: $work/edited.tmx is not the course it was sailed on" \
  "$program" --replay "$work/course.replay" --race "$work/edited.tmx"
expect "--replay with a shipped course's name is refused" 2 "--replay sails the replay's own course" \
  "$program" --replay "$work/course.replay" --race Basic

echo "$failures failed"
[ "$failures" -eq 0 ]
