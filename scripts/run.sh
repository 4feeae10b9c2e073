#!/usr/bin/env bash
# Builds the program and starts it. Arguments are passed to the program (--data-dir DIR, --help).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
if [ ! -x build/app/zelko ]; then
  echo "The program itself is not part of this build yet; the libraries and tests are built." >&2
  exit 0
fi
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found. Start it under a virtual display with: xvfb-run scripts/run.sh" >&2
  echo "or without any window system: QT_QPA_PLATFORM=offscreen scripts/run.sh" >&2
  exit 1
fi
exec build/app/zelko "$@"
