#!/bin/sh
# The diary's kill test in full: a second program saving a changed 40-line day is ended at every
# one of its writes and syncs in turn (the test in ctest tries every fifth write). Run by hand
# after a build in build/:
#   scripts/diary_kill.sh [build folder]
set -e
build=${1:-build}
ZELKO_DIARY_KILL_STRIDE=1 "$build/diary/diary_tests" --gtest_filter='KillTest.*'
