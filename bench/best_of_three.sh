# Sourced by the whole-process benchmarks that race vorkelan-cli against its
# peers. Given the arrays `names` and `commands`, best_of_three runs each
# command three times in turn, its output thrown away, and keeps the fastest
# elapsed (wall-clock) time in `best`; print_best NOUN COUNT lists those times
# with the time per NOUN.

# Elapsed seconds of one run, output thrown away.
elapsed() {
    local start end
    start=$(date +%s.%N)
    $1 > /dev/null
    end=$(date +%s.%N)
    awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }'
}

declare -a best
best_of_three() {
    local t i
    for _ in 1 2 3; do
        for i in "${!commands[@]}"; do
            t=$(elapsed "${commands[$i]}")
            if [[ -z ${best[$i]:-} ]] || awk -v a="$t" -v b="${best[$i]}" 'BEGIN { exit !(a < b) }'; then best[$i]=$t; fi
        done
    done
}

print_best() {
    local noun=$1 count=$2 i
    echo "${noun}s: $count, processors: $(nproc) (elapsed seconds, best of 3)"
    for i in "${!commands[@]}"; do
        awk -v name="${names[$i]}" -v t="${best[$i]}" -v n="$count" -v noun="$noun" \
            'BEGIN { printf "  %-32s %7.3f s  %6.3f us/%s\n", name, t, t / n * 1e6, noun }'
    done
}
