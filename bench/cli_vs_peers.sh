#!/usr/bin/env bash
# Whole-process timing of vorkelan-cli against its peers on the same seeded
# station pairs in decimal degrees: PROJ's geod -I and GeographicLib's
# GeodSolve -i, both on GRS80.
#
#   bench/cli_vs_peers.sh [PAIRS] [SEED]
#
# PAIRS defaults to 1000000, SEED to 1. The command line is taken from
# $VORKELAN_CLI, else from build/vorkelan-cli. geod comes from Debian's
# proj-bin, GeodSolve from geographiclib-tools. Each command runs three times
# in turn; the fastest elapsed (wall-clock) time counts, since --jobs spreads
# the work over the processors. vorkelan-cli does both ellipsoidal solutions,
# the mark-to-mark line and the nine result texts for every pair; geod and
# GeodSolve solve one inverse problem each.
set -euo pipefail

pairs=${1:-1000000}
seed=${2:-1}
here=$(cd "$(dirname "$0")/.." && pwd)
cli=${VORKELAN_CLI:-$here/build/vorkelan-cli}
geod=$(command -v geod || true)
geodsolve=$(command -v GeodSolve || true)

[[ -x $cli ]] || { echo "no vorkelan-cli at $cli (set VORKELAN_CLI)" >&2; exit 2; }
[[ -n $geod ]] || { echo "geod not found (apt-get install proj-bin)" >&2; exit 2; }
[[ -n $geodsolve ]] || { echo "GeodSolve not found (apt-get install geographiclib-tools)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Stations anywhere on the globe, nine decimals of a degree (about 0.1 mm).
python3 - "$pairs" "$seed" "$work" <<'PY'
import random, sys
n, seed, work = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
rng = random.Random(seed)
with open(f"{work}/pairs.csv", "w") as csv, open(f"{work}/pairs.txt", "w") as txt:
    for _ in range(n):
        lat1, lon1 = rng.uniform(-90, 90), rng.uniform(-180, 180)
        lat2, lon2 = rng.uniform(-90, 90), rng.uniform(-180, 180)
        csv.write(f"{lat1:.9f},{lon1:.9f},0,{lat2:.9f},{lon2:.9f},0\n")
        txt.write(f"{lat1:.9f} {lon1:.9f} {lat2:.9f} {lon2:.9f}\n")
PY

processors=$(nproc)
names=("vorkelan-cli --jobs 1" "vorkelan-cli (--jobs $processors)" "geod -I +ellps=GRS80" "GeodSolve -i")
commands=(
    "$cli --jobs 1 $work/pairs.csv"
    "$cli $work/pairs.csv"
    "$geod -I +ellps=GRS80 $work/pairs.txt"
    "$geodsolve -i -e 6378137 0.0033528106811836675 --input-file $work/pairs.txt"
)

. "$here/bench/best_of_three.sh"
best_of_three
print_best pair "$pairs"
awk -v one="${best[0]}" -v all="${best[1]}" -v geod="${best[2]}" -v gs="${best[3]}" 'BEGIN {
    printf "vorkelan-cli --jobs 1:        %.2f x faster than geod -I, %.2f x faster than GeodSolve -i\n", geod / one, gs / one
    printf "vorkelan-cli, all processors: %.2f x faster than geod -I, %.2f x faster than GeodSolve -i\n", geod / all, gs / all
}'
