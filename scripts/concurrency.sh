#!/bin/sh
# The long concurrency run, by hand: two writer programs of 10,000 appends and 1,000 replaces
# each and one reader walking the table, three runs. Each run is checked against what the writers
# logged as done (records, memos, both tags, the header's count and end mark) and read back by
# dbfread and XBase. Then programs killed at random moments (50 readers, 50 writers), each
# followed by a writer that must write at once.
#
# Usage: scripts/concurrency.sh [BUILD_DIR]   (default: build; it must hold the engine, datasets
# and tests folders). RUNS, APPENDS, REPLACES and KILLS change the sizes.
set -eu
cd "$(dirname "$0")/.."
build=${1:-build}
load=$build/tests/shared_writes_load
runs=${RUNS:-3}
appends=${APPENDS:-10000}
replaces=${REPLACES:-1000}
kills=${KILLS:-50}
[ -x "$load" ] || { echo "no $load: build the target shared_writes_load first" >&2; exit 2; }

# Prints "<header count> <records read>" as the reader program sees the table.
seen() {
    "$@" | awk -F'\t' '/^header/ { split($3, r, "="); n = r[2] } /^[+*]\t/ { c++ } END { print n, c + 0 }'
}

failed=0
for run in $(seq 1 "$runs"); do
    dir=$(mktemp -d "${TMPDIR:-/tmp}/zelko-concurrency.XXXXXX")
    "$load" create "$dir"
    start=$(date +%s.%N)
    "$load" reader "$dir" > "$dir/reader.out" 2>&1 &
    reader=$!
    "$load" writer "$dir" 1 "$appends" "$replaces" "$dir/w1.log" > "$dir/w1.out" 2>&1 &
    one=$!
    "$load" writer "$dir" 2 "$appends" "$replaces" "$dir/w2.log" > "$dir/w2.out" 2>&1 &
    two=$!
    status=0
    wait $one || status=1
    wait $two || status=1
    end=$(date +%s.%N)
    touch "$dir/stop"
    wait $reader || status=1
    echo "run $run: $(echo "$end - $start" | bc) s for both writers"
    cat "$dir/w1.out" "$dir/w2.out" "$dir/reader.out"
    "$load" check "$dir" "$dir/w1.log" "$dir/w2.log" || status=1
    expected=$((2 * appends))
    for reader in "/usr/bin/python3 tests/interop/read_dbfread.py" "/usr/bin/perl tests/interop/read_xbase.pl"; do
        # shellcheck disable=SC2086
        set -- $(seen $reader "$dir/shared.dbf")
        echo "  ${reader##*/}: header $1, records $2 (expected $expected)"
        [ "$1" = "$expected" ] && [ "$2" = "$expected" ] || status=1
    done
    if [ $status -ne 0 ]; then
        echo "run $run FAILED; files kept in $dir"
        failed=1
    else
        rm -rf "$dir"
    fi
done

echo "kill trials: $kills readers and $kills writers"
out=$(ZELKO_KILL_TRIALS=$kills "$build/engine/engine_tests" \
    --gtest_filter=SharedWritesTest.KilledReadersAndWritersDoNotHoldUpTheNextWriter 2>&1) || failed=1
echo "$out" | grep -E "kill trials|Failure|OK \]|FAILED \]" || true
exit $failed
