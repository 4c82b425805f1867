#!/bin/bash
# Saves screenshots of the terminal against a simulated site, all inside a private network
# namespace: the sign-in screen of each edition, the side menu, and the Visualisation page of a
# plate unit with direct-drive fans, a rotary unit with backward-curved fans and batteries, and a
# single-flow unit, in English and in French.
#   scripts/screenshots.sh [OUTPUT_FOLDER]      (default /tmp/screenshots; needs a built tree)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-/tmp/screenshots}"
mkdir -p "$out"
if [ "${INSIDE_NAMESPACE:-}" != 1 ]; then
  INSIDE_NAMESPACE=1 exec bash "$root/scripts/isolated.sh" --lan bash "$0" "$out"
fi

build="${BUILD_DIR:-$root/build}"
work=$(mktemp -d)
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; wait 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

# Units: 10.99.0.2 plate DD (25000), .3 rotary BW with batteries (26001), .4 single flow (26003).
"$build/sim/unit-simulator" --units 3 --first-address 10.99.0.2 --port 502 --models 25000,26001,26003 \
  > "$work/sim.log" 2>&1 &
pids+=($!)
Xvfb :97 -screen 0 600x1000x24 -nolisten tcp > /dev/null 2>&1 &
pids+=($!)
export DISPLAY=:97 XDG_RUNTIME_DIR="$work/rt"
mkdir -p "$XDG_RUNTIME_DIR"; chmod 700 "$XDG_RUNTIME_DIR"
sleep 1

# shot NAME EXECUTABLE IP AUTOSTART LANGUAGE [ACTION]
shot() {
  local name=$1 exe=$2 ip=$3 auto=$4 lang=$5 action=${6:-}
  export XDG_CONFIG_HOME="$work/config-$name"
  local folder
  case "$exe" in
    Vantor4HR) folder=Vantor4HR.ini ;; Vantor4Dravik) folder=Vantor4Dravik.ini ;;
    MorvelConnectZPH) folder=MorvelConnectZPH.ini ;; Vantor4VarnetOstrin) folder=Vantor4VarnetOstrin.ini ;;
    Vantor4Pelinor) folder=Vantor4Pelinor.ini ;;
  esac
  mkdir -p "$XDG_CONFIG_HOME/$folder"
  printf '[Com]\nIPCom=%s\nPortCom=502\nUserWantAutoStartCom=%s\n[User]\nLanguage=%s\n' "$ip" "$auto" "$lang" \
    > "$XDG_CONFIG_HOME/$folder/$exe.ini"
  "$build/$exe" > "$work/$name.log" 2>&1 &
  local app=$!
  sleep "${WAIT:-7}"
  local wid
  wid=$(xdotool search --pid "$app" 2>/dev/null | tail -1 || true)
  # Positions in design units (360 x 615), scaled like the window.
  local scale
  scale=$(awk -v h="$(xdotool getdisplaygeometry | cut -d' ' -f2)" 'BEGIN { s = (h - 200) / 615; if (s < 0.5) s = 0.5; print s }')
  tap() { xdotool mousemove --window "$wid" "$(awk -v s="$scale" -v v="$1" 'BEGIN{printf "%d", v*s}')" \
            "$(awk -v s="$scale" -v v="$2" 'BEGIN{printf "%d", v*s}')" click 1; }
  if [ "$action" = menu ] && [ -n "$wid" ]; then
    tap 24 30
    sleep 1
  elif [ "$action" = search ] && [ -n "$wid" ]; then
    tap 180 134
    sleep 7
  fi
  if [ -n "$wid" ]; then
    import -window "$wid" "$out/$name.png"
  else
    import -window root "$out/$name.png"
  fi
  kill "$app" 2>/dev/null || true
  wait "$app" 2>/dev/null || true
  echo "$out/$name.png"
}

for exe in Vantor4HR Vantor4Dravik MorvelConnectZPH Vantor4VarnetOstrin Vantor4Pelinor; do
  shot "signin-$exe" "$exe" 10.99.0.2 0 0
done
shot signin-fr Vantor4HR 10.99.0.2 0 1
shot signin-searched-en Vantor4HR 10.99.0.2 0 0 search
shot signin-searched-fr Vantor4HR 10.99.0.2 0 1 search
shot visu-plate-dd-en Vantor4HR 10.99.0.2 1 0
shot visu-rotary-bw-en Vantor4HR 10.99.0.3 1 0
shot visu-single-flow-en Vantor4HR 10.99.0.4 1 0
shot visu-plate-dd-fr Vantor4HR 10.99.0.2 1 1
shot visu-rotary-bw-fr Vantor4HR 10.99.0.3 1 1
shot visu-single-flow-fr Vantor4HR 10.99.0.4 1 1
shot drawer-en Vantor4HR 10.99.0.2 1 0 menu
shot drawer-fr Vantor4HR 10.99.0.2 1 1 menu
