#!/usr/bin/env bash
# Runs a command (the exchange server's loopback tests) against a throw-away PostgreSQL cluster:
# initdb in a temporary folder as an unprivileged user (PostgreSQL refuses to run as root),
# a Unix socket only, the connection string in ZELKO_EXCHANGE_TEST_DB; stopped and removed
# afterwards. Exits 77 (skipped) with the reason when no cluster can be started here.
set -uo pipefail

skip() { echo "SKIPPED: no throw-away PostgreSQL cluster: $*"; exit 77; }

bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
[ -n "$bindir" ] && [ -x "$bindir/initdb" ] || skip "initdb not found (Debian package postgresql)"

work=$(mktemp -d /tmp/zelko-pg.XXXXXX) || skip "mktemp failed"
as_owner=()
if [ "$(id -u)" -eq 0 ]; then
  chown nobody "$work" || skip "cannot hand $work to the user nobody"
  as_owner=(runuser -u nobody --)
fi
port=$((20000 + RANDOM % 20000))

cleanup() {
  "${as_owner[@]}" "$bindir/pg_ctl" -D "$work/data" -m immediate stop >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT

"${as_owner[@]}" "$bindir/initdb" -D "$work/data" -U zelko --auth=trust -E UTF8 --locale=C \
  >"$work/initdb.log" 2>&1 || skip "initdb failed: $(tail -n 3 "$work/initdb.log")"
mkdir -p "$work/sock" && { [ ${#as_owner[@]} -eq 0 ] || chown nobody "$work/sock"; }
"${as_owner[@]}" "$bindir/pg_ctl" -D "$work/data" -l "$work/server.log" -w -t 30 \
  -o "-k $work/sock -c listen_addresses= -p $port -c fsync=off" start >/dev/null 2>&1 \
  || skip "the cluster did not start: $(tail -n 3 "$work/server.log" 2>/dev/null)"
"${as_owner[@]}" "$bindir/createdb" -h "$work/sock" -p "$port" -U zelko zelko_exchange_test \
  || skip "createdb failed"

export ZELKO_EXCHANGE_TEST_DB="postgresql:///zelko_exchange_test?host=$work/sock&port=$port&user=zelko"
echo "PostgreSQL cluster at $work/sock port $port"
"$@"
