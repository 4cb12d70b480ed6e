#!/usr/bin/env bash
# Whole-process timing: vorkelan-cli against GeographicLib's GeodSolve -i on
# the same seeded station pairs in decimal degrees.
#
#   bench/cli_vs_geodsolve.sh [PAIRS] [SEED]
#
# PAIRS defaults to 1000000, SEED to 1. The command line is taken from
# $VORKELAN_CLI, else from build/vorkelan-cli. GeodSolve comes from Debian's
# geographiclib-tools. Each program runs three times; the best run counts.
# vorkelan-cli does both ellipsoidal solutions, the mark-to-mark line, the
# report text and the nine result texts for every pair; GeodSolve solves one
# inverse problem.
set -euo pipefail

pairs=${1:-1000000}
seed=${2:-1}
here=$(cd "$(dirname "$0")/.." && pwd)
cli=${VORKELAN_CLI:-$here/build/vorkelan-cli}
geodsolve=$(command -v GeodSolve || true)

[[ -x $cli ]] || { echo "no vorkelan-cli at $cli (set VORKELAN_CLI)" >&2; exit 2; }
[[ -n $geodsolve ]] || { echo "GeodSolve not found (apt-get install geographiclib-tools)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Stations anywhere on the globe, nine decimals of a degree (about 0.1 mm).
python3 - "$pairs" "$seed" "$work" <<'EOF'
import random, sys
n, seed, work = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
rng = random.Random(seed)
with open(f"{work}/pairs.csv", "w") as csv, open(f"{work}/pairs.txt", "w") as txt:
    for _ in range(n):
        lat1, lon1 = rng.uniform(-90, 90), rng.uniform(-180, 180)
        lat2, lon2 = rng.uniform(-90, 90), rng.uniform(-180, 180)
        csv.write(f"{lat1:.9f},{lon1:.9f},0,{lat2:.9f},{lon2:.9f},0\n")
        txt.write(f"{lat1:.9f} {lon1:.9f} {lat2:.9f} {lon2:.9f}\n")
EOF

# Best of three runs: prints "user+sys seconds" of the fastest.
best_of_three() {
    local best="" t
    for _ in 1 2 3; do
        t=$( { TIMEFORMAT='%U %S'; time "$@" > /dev/null; } 2>&1 | awk '{print $1 + $2}')
        if [[ -z $best ]] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$t; fi
    done
    echo "$best"
}

# GRS80, as the calculator uses.
geod=$(best_of_three "$geodsolve" -i -e 6378137 0.0033528106811836675 --input-file "$work/pairs.txt")
vork=$(best_of_three "$cli" "$work/pairs.csv")
raw=$(best_of_three "$cli" --raw "$work/pairs.csv")
report=$(best_of_three "$cli" --report "$work/pairs.csv")

awk -v n="$pairs" -v g="$geod" -v v="$vork" -v r="$raw" -v p="$report" 'BEGIN {
    printf "pairs: %d (CPU seconds, best of 3)\n", n
    printf "  GeodSolve -i              %7.3f s  %6.3f us/pair\n", g, g / n * 1e6
    printf "  vorkelan-cli              %7.3f s  %6.3f us/pair\n", v, v / n * 1e6
    printf "  vorkelan-cli --raw        %7.3f s  %6.3f us/pair\n", r, r / n * 1e6
    printf "  vorkelan-cli --report     %7.3f s  %6.3f us/pair\n", p, p / n * 1e6
    printf "ratio GeodSolve / vorkelan-cli: %.2f\n", g / v
}'
