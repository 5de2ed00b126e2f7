#!/usr/bin/env bash
# A soak run (not for CI): the bot plays mission after mission in one process, each one a
# fresh load of the mission scene, for a given wall-clock time. It prints each mission's
# line, the resident memory after the first mission and at the end, and every log line of
# an error, a fault or a failed check.
#
#   bench/soak.sh [MINUTES] [BUILD_DIR] [FIRST_LEVEL] [SEED]   (defaults: 5, build/release, 1, 1)
set -u
minutes=${1:-5}
build=${2:-build/release}
level=${3:-1}
seed=${4:-1}
precinct=$build/app/precinct
[ -x "$precinct" ] || { echo "soak: $precinct is missing; build first (scripts/build release)" >&2; exit 2; }
data=$(mktemp -d "${TMPDIR:-/tmp}/precinct-soak.XXXXXX")
trap 'rm -rf "$data"' EXIT

rss() { awk '/^VmRSS/ { printf "%.1f MB", $2 / 1024 }' "/proc/$1/status" 2>/dev/null; }

# Game time runs far ahead of the wall headless; the loop is bounded in game time as a
# backstop and stopped on the wall clock.
"$precinct" --headless --lang en --data-dir "$data" --seed "$seed" --level "$level" \
  --autoplay-loop $((minutes * 60 * 100)) >"$data/run.out" 2>&1 &
pid=$!
end=$((SECONDS + minutes * 60))
first="" last="" shown=0
while kill -0 "$pid" 2>/dev/null && [ "$SECONDS" -lt "$end" ]; do
  sleep 1
  now=$(rss "$pid")
  [ -n "$now" ] && last=$now
  lines=$(grep -c '^autoplay: ' "$data/run.out")
  if [ "$lines" -gt "$shown" ]; then
    sed -n "$((shown + 1)),${lines}p" "$data/run.out" | grep '^autoplay: '
    [ -z "$first" ] && first=$now && echo "resident after the first mission: $first"
    shown=$lines
  fi
done
if kill -0 "$pid" 2>/dev/null; then
  last=$(rss "$pid")
  kill "$pid"
fi
wait "$pid" 2>/dev/null
echo "resident at the end: ${last:-?} (after $(grep -c '^autoplay: mission' "$data/run.out") missions, ${SECONDS} s)"
echo "log lines of faults:"
grep -iE 'error|fault|assert|exception|fail|sanitizer' "$data/precinct.log" "$data/run.out" | grep -v '^.*autoplay: ' | sort | uniq -c | sort -rn | head -20
