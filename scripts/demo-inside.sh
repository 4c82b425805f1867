#!/bin/bash
# The demo's part that runs inside the private namespace (see demo.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
build/sim/unit-simulator --units 3 --first-address 10.99.0.2 --port 502 --models 26000,26003,26005 &
sim=$!
trap 'kill $sim 2>/dev/null; wait $sim 2>/dev/null' EXIT
sleep 1
for a in 10.99.0.2 10.99.0.3 10.99.0.4; do
  echo "== unit-probe $a"
  build/unit-probe "$a" || true
done
echo
echo "The simulated site runs on 10.99.0.2 .. 10.99.0.4, port 502. Press Ctrl+C to stop."
wait $sim
