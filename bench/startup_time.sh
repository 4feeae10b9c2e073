#!/bin/sh
# Start-up time of the program measured from outside: launch it under the offscreen platform on
# a data folder with the full shipped catalogue and a user, and take the time when it reports
# the first paint of its main window (it then quits: --quit-after-start). The first start seeds
# the folder and is reported as cold; the figure is the median of the warm starts that follow.
# With ZELKO_STARTUP_TIMES set the program prints when each part of its start ended, in ms since
# main() began; the time before main() (loading the program and its libraries) is the rest.
#   bench/startup_time.sh [BUILD_DIR] [RUNS]
set -eu
build=${1:-build}
runs=${2:-15}
program=$build/app/zelko
[ -x "$program" ] || { echo "no program at $program: build the target zelko first" >&2; exit 1; }

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export QT_QPA_PLATFORM=offscreen

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# One user, the last one used, so that start-up loads a profile and a day as it does for a person.
mkdir -p "$data"
printf '[profile]\r\nname=Anna\r\nweight=150\r\nwaist=32\r\nage=30\r\nheight=65\r\nsex=F\r\nmeasure=English\r\n' \
    >"$data/user001._zk"
printf '[settings]\r\nLastUser=user001\r\nLastTab=0\r\n' >"$data/LocalReg.ini"

t0=$(now_ms)
"$program" --data-dir "$data" --quit-after-start >/dev/null 2>&1
echo "cold (seeding the folder): $(($(now_ms) - t0)) ms"

: >"$data/times"
: >"$data/exits"
i=0
while [ "$i" -lt "$runs" ]; do
    : >"$data/err"
    t0=$(now_ms)
    ZELKO_STARTUP_TIMES=1 "$program" --data-dir "$data" --quit-after-start 2>&1 >/dev/null |
        while IFS= read -r line; do
            case $line in *"first paint"*) echo "$(($(now_ms) - t0))" >>"$data/times" ;; esac
            echo "$line" >>"$data/err"
        done
    echo "$(($(now_ms) - t0))" >>"$data/exits"
    i=$((i + 1))
done
summary() {
    sort -n "$1" | awk -v what="$2" '{ a[NR] = $1 } END {
        printf "%s, %d warm runs: min %d ms, median %d ms, max %d ms\n", what, NR, a[1], a[int((NR + 1) / 2)], a[NR] }'
}
summary "$data/times" "launch to first paint"
summary "$data/exits" "launch to exit (closing included)"
echo "the last run, when each part ended (ms since main):"
grep 'start-up' "$data/err" || true
