#!/usr/bin/env bash
# Whole-process timing of vorkelan-cli --convert --to jp9 against its peers
# on the same seeded points in zone IX's area (34.5° to 37.5° N, 138° to
# 142° E): PROJ's cs2cs from JGD2011 to the zone (EPSG:6668 to EPSG:6677),
# and GeographicLib's TransverseMercatorProj on GRS80 at the zone's central
# meridian and scale, with its exact projection (the default) and with the
# Krüger series (-s) that PROJ's and our conversions use.
#
#   bench/convert_vs_peers.sh [POINTS] [SEED]
#
# POINTS defaults to 1000000, SEED to 1. The command line is taken from
# $VORKELAN_CLI, else from build/vorkelan-cli. cs2cs comes from Debian's
# proj-bin, TransverseMercatorProj from geographiclib-tools. Each command
# runs three times in turn; the fastest elapsed (wall-clock) time counts,
# since --jobs spreads the work over the processors. vorkelan-cli reads CSV
# records, converts each point, finds its convergence and scale factor and
# writes four texts; cs2cs writes the plane coordinates (two decimals, and the
# height), TransverseMercatorProj the coordinates, convergence and scale.
set -euo pipefail

points=${1:-1000000}
seed=${2:-1}
here=$(cd "$(dirname "$0")/.." && pwd)
cli=${VORKELAN_CLI:-$here/build/vorkelan-cli}
cs2cs=$(command -v cs2cs || true)
tmproj=$(command -v TransverseMercatorProj || true)

[[ -x $cli ]] || { echo "no vorkelan-cli at $cli (set VORKELAN_CLI)" >&2; exit 2; }
[[ -n $cs2cs ]] || { echo "cs2cs not found (apt-get install proj-bin)" >&2; exit 2; }
[[ -n $tmproj ]] || { echo "TransverseMercatorProj not found (apt-get install geographiclib-tools)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Nine decimals of a degree (about 0.1 mm). cs2cs takes EPSG:6668 in its own
# axis order, latitude first, as TransverseMercatorProj does.
python3 - "$points" "$seed" "$work" <<'PY'
import random, sys
n, seed, work = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
rng = random.Random(seed)
with open(f"{work}/points.csv", "w") as csv, open(f"{work}/points.txt", "w") as txt:
    for _ in range(n):
        lat, lon = rng.uniform(34.5, 37.5), rng.uniform(138, 142)
        csv.write(f"{lat:.9f},{lon:.9f},0\n")
        txt.write(f"{lat:.9f} {lon:.9f}\n")
PY

processors=$(nproc)
# Zone IX: central meridian 139°50′ E, scale 0.9999.
names=("vorkelan-cli --jobs 1" "vorkelan-cli (--jobs $processors)" "cs2cs EPSG:6668 EPSG:6677"
       "TransverseMercatorProj" "TransverseMercatorProj -s")
commands=(
    "$cli --convert --to jp9 --jobs 1 $work/points.csv"
    "$cli --convert --to jp9 $work/points.csv"
    "$cs2cs EPSG:6668 EPSG:6677 $work/points.txt"
    "$tmproj -l 139.83333333333333 -k 0.9999 -e 6378137 0.0033528106811836675 --input-file $work/points.txt"
    "$tmproj -s -l 139.83333333333333 -k 0.9999 -e 6378137 0.0033528106811836675 --input-file $work/points.txt"
)

. "$here/bench/best_of_three.sh"
best_of_three
print_best point "$points"
awk -v one="${best[0]}" -v all="${best[1]}" -v cs="${best[2]}" -v exact="${best[3]}" -v series="${best[4]}" 'BEGIN {
    printf "vorkelan-cli --jobs 1:        %.2f x faster than cs2cs, %.2f x than TransverseMercatorProj, %.2f x than its -s\n", cs / one, exact / one, series / one
    printf "vorkelan-cli, all processors: %.2f x faster than cs2cs, %.2f x than TransverseMercatorProj, %.2f x than its -s\n", cs / all, exact / all, series / all
}'
