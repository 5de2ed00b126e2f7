#!/usr/bin/env bash
# The game's figures as a whole, from a release build:
#   1. the headless frame of a mission with the bot playing it (median, 99th percentile);
#   2. the peak resident memory of a headless mission run with the bot (/usr/bin/time -v);
#   3. start-up to the first rendered frame of the hub beside a bare SDL2 + GL program
#      (needs a display; under none it runs inside xvfb-run when that is installed).
#
#   bench/mission-figures.sh [BUILD_DIR] [LEVEL]     (defaults: build/release, mission 10)
set -eu
build=${1:-build/release}
level=${2:-10}
frames=3600  # a minute of game time for the memory run

for program in "$build/bench/bench_mission" "$build/app/precinct" "$build/bench/startup_paired"; do
  [ -x "$program" ] || { echo "mission-figures: $program is missing; build first (scripts/build release)" >&2; exit 2; }
done

echo "== frame of mission $level, headless, the bot playing"
"$build/bench/bench_mission" --level="$level" 2>/dev/null | awk '/^BM_MissionFrame/ {
  for (i = 1; i <= NF; ++i) if ($i ~ /^(median_ms|p99_ms)=/) { split($i, kv, "="); printf "%-8s %.3f ms\n", kv[1], kv[2] } }'

echo "== peak resident memory of mission $level, headless, $frames frames with the bot"
data=$(mktemp -d "${TMPDIR:-/tmp}/precinct-figures.XXXXXX")
trap 'rm -rf "$data"' EXIT
/usr/bin/time -v "$build/app/precinct" --headless --autoplay --level "$level" --seed 1 --frames "$frames" \
  --data-dir "$data" >"$data/run.out" 2>"$data/time.txt" || true
sed -n 's/^autoplay: /bot:     /p' "$data/run.out"
awk -F': ' '/Maximum resident set size/ { printf "peak     %.1f MB\n", $2 / 1024 }' "$data/time.txt"

echo "== start-up to the hub's first rendered frame, beside bare_window (10 pairs)"
if [ -n "${DISPLAY:-}" ]; then
  "$build/bench/startup_paired" --runs 10 --scene Menu | tail -n 1
elif command -v xvfb-run >/dev/null; then
  xvfb-run -a -s "-screen 0 1280x720x24" "$build/bench/startup_paired" --runs 10 --scene Menu | tail -n 1
else
  echo "no display and no xvfb-run: skipped"
fi
