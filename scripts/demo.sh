#!/bin/bash
# Installs what is needed, builds, starts a simulated site of three units and checks each of
# them with the unit probe, all inside a private network namespace.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
exec bash scripts/isolated.sh --lan bash scripts/demo-inside.sh
