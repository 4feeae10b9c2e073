#!/usr/bin/env bash
# Builds the program (and the food catalogue it ships) and starts it. Arguments are passed to
# the program (--data-dir DIR, --help). Tests and benchmarks are not built here: scripts/test.sh
# builds and runs those.
set -euo pipefail
cd "$(dirname "$0")/.."

has_display=yes
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  has_display=no
  echo "Note: no display found (DISPLAY and WAYLAND_DISPLAY are not set). The program will be built," >&2
  echo "but to start it, run this under a desktop session, or: xvfb-run scripts/run.sh" >&2
fi

scripts/deps.sh run
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target zelko

if [ "$has_display" = no ]; then
  echo "Built build/app/zelko. Start it where there is a display (or: xvfb-run build/app/zelko)." >&2
  exit 1
fi
exec build/app/zelko "$@"
