#!/bin/sh
# Fetches the USDA SR24 food files once into DEST/usda_sr24 (one NNNNN.xml per food).
#
#   fetch_sr24.sh DEST
#
# Debian ships SR24 inside the package "cronometer" as usr/share/cronometer/usda_sr24.jar.
# The package is downloaded and unpacked without installing it, and only that data file is
# used. When the data cannot be had (no apt, no network, no such package), the reason is
# written to DEST/UNAVAILABLE and the script still succeeds: the build goes on without the
# catalogue. Remove DEST to try again.
set -u
dest=${1:?usage: fetch_sr24.sh DEST}
mkdir -p "$dest" || exit 1
stamp="$dest/fetch.stamp"

if [ -f "$dest/usda_sr24/01001.xml" ]; then
  rm -f "$dest/UNAVAILABLE"
  touch "$stamp"
  exit 0
fi

work=$(mktemp -d "$dest/fetch.XXXXXX") || exit 1
unavailable() {
  echo "fetch_sr24: the USDA SR24 food data could not be fetched: $1" >&2
  echo "fetch_sr24: the food catalogue is skipped; remove $dest to try again." >&2
  printf 'SR24 food data unavailable: %s\n' "$1" > "$dest/UNAVAILABLE"
  rm -rf "$work"
  touch "$stamp"
  exit 0
}

command -v apt-get >/dev/null 2>&1 || unavailable "apt-get is not available on this machine"
command -v dpkg-deb >/dev/null 2>&1 || unavailable "dpkg-deb is not available on this machine"

download() {
  (cd "$work" && apt-get download -q -o Acquire::http::Timeout=30 -o Acquire::Retries=1 cronometer) \
    >"$work/apt.log" 2>&1
}
echo "fetch_sr24: downloading the cronometer package for its SR24 data file"
if ! download; then
  # A machine whose package lists were never fetched does not know the package yet.
  if [ "$(id -u)" -eq 0 ] && grep -q "Unable to locate package" "$work/apt.log"; then
    apt-get update -qq >/dev/null 2>&1
    download || unavailable "apt-get download cronometer failed: $(tail -n 1 "$work/apt.log")"
  else
    unavailable "apt-get download cronometer failed: $(tail -n 1 "$work/apt.log")"
  fi
fi

deb=$(ls "$work"/cronometer_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || unavailable "apt-get download left no cronometer .deb"
dpkg-deb -x "$deb" "$work/pkg" || unavailable "the package could not be unpacked"
jar="$work/pkg/usr/share/cronometer/usda_sr24.jar"
[ -f "$jar" ] || unavailable "the package holds no usr/share/cronometer/usda_sr24.jar"

# The jar is a zip file: unzip, else Python's zipfile module, else bsdtar.
mkdir -p "$work/x"
if command -v unzip >/dev/null 2>&1; then
  unzip -q "$jar" 'usda_sr24/*' -d "$work/x" || unavailable "unzip could not read $jar"
elif command -v python3 >/dev/null 2>&1; then
  python3 - "$jar" "$work/x" <<'PY' || unavailable "python3 could not read the jar"
import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    z.extractall(sys.argv[2], [n for n in z.namelist() if n.startswith("usda_sr24/")])
PY
elif command -v bsdtar >/dev/null 2>&1; then
  bsdtar -xf "$jar" -C "$work/x" 'usda_sr24/*' || unavailable "bsdtar could not read $jar"
else
  unavailable "no zip reader (unzip, python3 or bsdtar) is installed"
fi
[ -f "$work/x/usda_sr24/01001.xml" ] || unavailable "the jar holds no usda_sr24/NNNNN.xml files"

rm -rf "$dest/usda_sr24"
mv "$work/x/usda_sr24" "$dest/usda_sr24" || unavailable "the files could not be moved into $dest"
rm -rf "$work"
rm -f "$dest/UNAVAILABLE"
echo "fetch_sr24: $(ls "$dest/usda_sr24" | grep -c '\.xml$') SR24 food files in $dest/usda_sr24"
touch "$stamp"
