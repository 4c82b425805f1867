#!/bin/bash
# Installs what is needed, builds, and starts a simulated site of three units with the terminal
# connected to it, all inside a private network namespace (the terminal broadcasts its search).
# With a display (DISPLAY set) the terminal opens there; without one it runs on a virtual
# display and a screenshot is saved every few seconds to /tmp/terminal-demo.png.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
exec bash scripts/isolated.sh --lan env DISPLAY="${DISPLAY:-}" XAUTHORITY="${XAUTHORITY:-$HOME/.Xauthority}" \
  bash scripts/demo-inside.sh
