#!/usr/bin/env bash
# Installs the Debian packages the build needs, when they are missing.
#   scripts/deps.sh run   what building and running the program needs
#   scripts/deps.sh       that, and what the tests, benchmarks and fuzzing need
# As root it runs apt-get; otherwise it prints the exact command to run.
set -euo pipefail

# Building and running the program (the catalogue is built from the USDA data: expat, unzip;
# backups are archives: libarchive).
run_packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools
  libexpat1-dev unzip libarchive-dev
  # the printed reports wrap text by Arial's widths: a metric-compatible Arial everywhere
  fonts-liberation
)
# The tests, the sanitizer build, fuzzing, benchmarks and the other programs they check against.
test_packages=(
  clang libclang-rt-14-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev sqlite3
  python3 python3-dbfread libdbd-xbase-perl
  desktop-file-utils
  # the report tests read the PDFs back: pdfinfo, pdftotext, pdftoppm
  poppler-utils
  # zelko-exchange (the recipe exchange server) stores recipes through Qt SQL; its tests also
  # start a throw-away PostgreSQL cluster
  libqt6sql6-sqlite libqt6sql6-psql postgresql
)

packages=("${run_packages[@]}")
if [ "${1:-}" != "run" ]; then
  packages+=("${test_packages[@]}")
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  echo "Installing missing packages: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "Missing packages. Run as root:" >&2
  echo "  apt-get install -y ${missing[*]}" >&2
  exit 1
fi
