#!/usr/bin/env bash
# The full loopback load run of zelko-exchange, by hand: 5,000 stored recipes, then 20,000
# requests over 50 connections. Builds what it needs in build/ and prints the figures that go
# into bench/README.md. Loopback only; stops by itself.
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --build build --target zelko-exchange exchange_load >/dev/null
exec build/exchange_server/exchange_load --server build/exchange_server/zelko-exchange \
  --recipes "${RECIPES:-5000}" --requests "${REQUESTS:-20000}" --connections "${CONNECTIONS:-50}"
