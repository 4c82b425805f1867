#!/bin/bash
# The demo's part that runs inside the private namespace (see demo.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; wait 2>/dev/null || true; }
trap cleanup EXIT INT TERM

build/sim/unit-simulator --units 3 --first-address 10.99.0.2 --port 502 --models 26000,26001,26003 &
pids+=($!)
sleep 1
for a in 10.99.0.2 10.99.0.3 10.99.0.4; do
  echo "== unit-probe $a"
  build/unit-probe "$a" || true
done

# The demo's own settings: the first unit, connected automatically at start.
export XDG_CONFIG_HOME
XDG_CONFIG_HOME=$(mktemp -d)
export XDG_RUNTIME_DIR="$XDG_CONFIG_HOME/runtime"
mkdir -p "$XDG_CONFIG_HOME/Vantor4HR.ini" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
printf '[Com]\nIPCom=10.99.0.2\nPortCom=502\nUserWantAutoStartCom=1\n' > "$XDG_CONFIG_HOME/Vantor4HR.ini/Vantor4HR.ini"

headless=0
if [ -z "${DISPLAY:-}" ]; then
  headless=1
  export DISPLAY=:94
  Xvfb :94 -screen 0 480x900x24 -nolisten tcp > /dev/null 2>&1 &
  pids+=($!)
  sleep 1
fi
echo
echo "The terminal runs against the simulated units 10.99.0.2 .. 10.99.0.4 (port 502). Ctrl+C stops the demo."
build/Vantor4HR &
app=$!
pids+=($app)
if [ "$headless" = 1 ]; then
  echo "No display: the terminal runs on a virtual one; /tmp/terminal-demo.png shows it (renewed every 5 s)."
  while kill -0 "$app" 2>/dev/null; do
    sleep 5
    import -window root /tmp/terminal-demo.png 2>/dev/null || true
  done
else
  wait "$app"
fi
