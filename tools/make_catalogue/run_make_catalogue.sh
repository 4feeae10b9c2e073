#!/bin/sh
# Runs make_catalogue when the SR24 data was fetched, and says why the catalogue is skipped
# when it was not (the build goes on without it).
#
#   run_make_catalogue.sh MAKE_CATALOGUE SR24_DIR OUT_DIR
set -u
tool=$1 sr24=$2 out=$3
if [ -f "$sr24/UNAVAILABLE" ] || [ ! -d "$sr24/usda_sr24" ]; then
  reason=$(cat "$sr24/UNAVAILABLE" 2>/dev/null || echo "no SR24 food data in $sr24")
  echo "make_catalogue: skipped: $reason" >&2
  mkdir -p "$out"
  printf '%s\n' "$reason" > "$out/CATALOGUE_SKIPPED"
  exit 0
fi
rm -f "$out/CATALOGUE_SKIPPED"
exec "$tool" --source "$sr24/usda_sr24" --out "$out"
