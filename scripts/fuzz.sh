#!/usr/bin/env bash
# Builds the fuzz preset and runs every libFuzzer target for SECONDS (default 30) each, seeded
# from tests/data, tests/scripts and fuzz/corpus. Targets run FUZZ_PARALLEL at a time (default:
# all at once). A finding (crash, leak, time-out over 5 s, broken input rule) is written to
# build/fuzz/findings/TARGET/ and makes the exit status 1: add it to fuzz/corpus/TARGET/ with
# its fix, so that the corpus replay test keeps it fixed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"
parallel="${FUZZ_PARALLEL:-5}"
targets=(pdb mol mol2 smiles commands dcd map)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"${FUZZ_BUILD_JOBS:-$(nproc)}" >/dev/null

root=build/fuzz
rm -rf "$root/seeds" "$root/findings" "$root/logs"
mkdir -p "$root/seeds" "$root/findings" "$root/logs"

# Seeds: the test data of each format, the checked-in corpus, and for the text factories every
# command line of the script tests.
seed() {
    local target=$1; shift
    local dir="$root/seeds/$target"
    mkdir -p "$dir" "$root/corpus/$target" "$root/findings/$target"
    for pattern in "$@"; do
        for file in $pattern; do [ -f "$file" ] && cp "$file" "$dir/"; done
    done
    find "fuzz/corpus/$target" -type f ! -name '.*' -exec cp {} "$dir/" \;
}
seed pdb 'tests/data/*.pdb' 'tests/data/bad/*.pdb'
seed mol 'tests/data/*.mol' 'tests/data/*.sdf' 'tests/data/bad/*.mol' 'tests/data/bad/*.sdf'
seed mol2 'tests/data/*.mol2' 'tests/data/bad/*.mol2'
seed smiles 'tests/data/*.smi' 'tests/data/bad/*.smi'
seed commands
seed dcd 'tests/data/*.dcd'
seed map
n=0
for script in tests/scripts/*.vhs; do
    while IFS= read -r line; do
        case "$line" in ''|'#'*|'.'*) continue ;; esac
        n=$((n + 1))
        printf '%s' "$line" > "$root/seeds/commands/script-$n"
    done < "$script"
done

run() {
    local target=$1
    local status=0
    ( cd "$root/findings/$target" &&
      timeout $((seconds + 120)) "../../fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=5 \
          -rss_limit_mb=2048 -print_final_stats=1 "../../corpus/$target" "../../seeds/$target" ) \
        > "$root/logs/$target.log" 2>&1 || status=$?
    echo "$status" > "$root/logs/$target.status"
}

running=0
for target in "${targets[@]}"; do
    run "$target" &
    running=$((running + 1))
    if [ "$running" -ge "$parallel" ]; then
        wait -n || true
        running=$((running - 1))
    fi
done
wait || true

passed=0
failed=0
for target in "${targets[@]}"; do
    status=$(cat "$root/logs/$target.status" 2>/dev/null || echo 1)
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$root/logs/$target.log" | grep -o '[0-9]*$' || true)
    findings=$(find "$root/findings/$target" -type f | wc -l)
    if [ "$status" -eq 0 ] && [ "$findings" -eq 0 ]; then
        passed=$((passed + 1))
        echo "fuzz_$target: ${runs:-0} runs in ${seconds} s, no findings"
    else
        failed=$((failed + 1))
        echo "fuzz_$target: FAILED (exit $status, $findings findings in $root/findings/$target)"
        grep -E 'ERROR|SUMMARY|input rule broken' "$root/logs/$target.log" | head -5 || true
    fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
