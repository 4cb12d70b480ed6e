#!/usr/bin/env bash
# Whole-process timing of the window's CSV run against the command line on
# the same file of seeded station pairs in decimal degrees: the window's run
# as File, "Calculate a CSV file…" makes it (tools/csv_run.cpp: the main
# window shown, the flow's run with its progress dialog, on the threads the
# window starts) against `vorkelan-cli --bom -o`, which writes the same file
# the same safe way. The two results files must be the same bytes.
#
#   bench/csv_window_vs_cli.sh [PAIRS] [SEED]
#
# PAIRS defaults to 3000000, SEED to 1. The programs are taken from
# $VORKELAN_BUILD (default build/): vorkelan-cli and tools/vorkelan-csv-run.
# The window runs on $QT_QPA_PLATFORM, offscreen unless set. The two run
# in turn, three times each; the fastest elapsed time counts (every
# processor works on the records), and the CPU time of that run is shown
# beside it. The window's figures include its start-up (a few tenths of a
# second), which the line it prints itself leaves out.
set -euo pipefail

pairs=${1:-3000000}
seed=${2:-1}
here=$(cd "$(dirname "$0")/.." && pwd)
build=${VORKELAN_BUILD:-$here/build}
cli=$build/vorkelan-cli
window=$build/tools/vorkelan-csv-run
[[ -x $cli ]] || { echo "no vorkelan-cli at $cli (set VORKELAN_BUILD)" >&2; exit 2; }
[[ -x $window ]] || { echo "no vorkelan-csv-run at $window (build the window: VORKELAN_BUILD_GUI=ON)" >&2; exit 2; }
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR=$work

python3 - "$pairs" "$seed" "$work" <<'PY'
import random, sys
n, seed, work = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
rng = random.Random(seed)
with open(f"{work}/pairs.csv", "w") as csv:
    csv.write("lat1,lon1,h1,lat2,lon2,h2\n")
    for _ in range(n):
        lat1, lon1 = rng.uniform(-90, 90), rng.uniform(-180, 180)
        lat2, lon2 = rng.uniform(-90, 90), rng.uniform(-180, 180)
        csv.write(f"{lat1:.9f},{lon1:.9f},0,{lat2:.9f},{lon2:.9f},0\n")
PY

names=("vorkelan-cli --bom -o" "the window's CSV run")
commands=(
    "$cli --bom -o $work/cli.csv $work/pairs.csv"
    "$window $work/pairs.csv $work/window.csv $work/window.ini"
)

# "elapsed user system" seconds of one run, its output thrown away.
timed() {
    local TIMEFORMAT='%R %U %S'
    { time $1 > /dev/null 2>&1; } 2>&1
}

declare -a best cpu
for _ in 1 2 3; do
    for i in "${!commands[@]}"; do
        read -r real user sys <<<"$(timed "${commands[$i]}")"
        if [[ -z ${best[$i]:-} ]] || awk -v a="$real" -v b="${best[$i]}" 'BEGIN { exit !(a < b) }'; then
            best[$i]=$real
            cpu[$i]=$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.3f", u + s }')
        fi
    done
done
cmp -s "$work/cli.csv" "$work/window.csv" || { echo "the window's results differ from the command line's" >&2; exit 1; }

echo "pairs: $pairs, processors: $(nproc) (elapsed seconds, best of 3; results the same bytes)"
for i in "${!commands[@]}"; do
    awk -v name="${names[$i]}" -v t="${best[$i]}" -v c="${cpu[$i]}" -v n="$pairs" \
        'BEGIN { printf "  %-24s %7.3f s  %6.3f us/pair  CPU %7.3f s\n", name, t, t / n * 1e6, c }'
done
ratio=$(awk -v cli="${best[0]}" -v window="${best[1]}" 'BEGIN { printf "%.2f", window / cli }')
echo "the window's run takes $ratio x the command line's time"
