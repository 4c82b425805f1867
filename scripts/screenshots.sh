#!/bin/bash
# Saves screenshots of the terminal against a simulated site, all inside a private network
# namespace: the sign-in screen of each edition, the side menu, and the Visualisation page of a
# plate unit with direct-drive fans, a rotary unit with backward-curved fans and batteries, and a
# single-flow unit, in English and in French. Then, on a phone-sized window (351 x 600, a screen
# 800 high) and a large one (761 x 1300, a screen 1500 high), in German and Hungarian: the
# Visualisation, Setpoints and Configuration pages of a plate unit and of a single-flow unit
# with two fans, signed in as installer, with an open mode list, the sub-pages of modes CA and
# LS, and the top bar while busy.
#   scripts/screenshots.sh [OUTPUT_FOLDER]      (default /tmp/screenshots; needs a built tree)
# BUILD_DIR chooses the build tree; SIZES_ONLY=1 skips the first part.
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

# Units: 10.99.0.2 plate with two fans per stream and batteries (26000), .3 rotary BW with
# batteries (26001), .4 single flow with two independent fans (26003), .5 plate DD (25000).
"$build/sim/unit-simulator" --units 4 --first-address 10.99.0.2 --port 502 --models 26000,26001,26003,25000 \
  > "$work/sim.log" 2>&1 &
pids+=($!)
# One virtual screen per window size: the window's size follows the screen's height.
Xvfb :97 -screen 0 600x1000x24 -nolisten tcp > /dev/null 2>&1 &
pids+=($!)
Xvfb :98 -screen 0 1000x800x24 -nolisten tcp > /dev/null 2>&1 &
pids+=($!)
Xvfb :96 -screen 0 1000x1500x24 -nolisten tcp > /dev/null 2>&1 &
pids+=($!)
export DISPLAY=:97 XDG_RUNTIME_DIR="$work/rt" QT_FORCE_STDERR_LOGGING=1
mkdir -p "$XDG_RUNTIME_DIR"; chmod 700 "$XDG_RUNTIME_DIR"
sleep 1

# A unit's holding register, written over Modbus as a commissioning tool would.
write_register() { mbpoll -m tcp -a 1 -r $(($2 - 40000)) -t 4 -1 -q "$1" -- "$3" > /dev/null; }

# shot NAME EXECUTABLE IP AUTOSTART LANGUAGE [ACTION...]
# Actions, in design units (360 x 615) scaled like the window:
#   menu | search                  open the side menu | search for units on the sign-in screen
#   installer                      sign in as installer (PIN 2468) from the main screen
#   entry:N                        open the side menu and take its N-th visible entry (0 = Home)
#   swipe                          next sub-page
#   tap:X,Y | key:KEY | wait:S     a tap, a key, a pause
#   busy:X,Y                       tap there and take the picture while the top bar is busy
#   save:NAME                      an extra picture, NAME.png, of the window as it is
# The picture NAME.png is taken after the last action.
shot() {
  local name=$1 exe=$2 ip=$3 auto=$4 lang=$5
  shift 5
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
  px() { awk -v s="$scale" -v v="$1" 'BEGIN{printf "%d", v*s}'; }
  tap() { xdotool mousemove --window "$wid" "$(px "$1")" "$(px "$2")" click 1; }
  picture() {
    if [ -n "$wid" ]; then import -window "$wid" "$out/$1.png"; else import -window root "$out/$1.png"; fi
    echo "$out/$1.png"
  }
  local action x y
  for action in "$@"; do
    [ -n "$wid" ] || break
    case "$action" in
      menu) tap 24 30; sleep 1 ;;
      search) tap 180 134; sleep 7 ;;
      installer)
        # A double tap on the level icon opens the sign-in screen; PIN, then the installer.
        xdotool mousemove --window "$wid" "$(px 280)" "$(px 30)" click --repeat 2 --delay 80 1
        sleep 1; tap 180 350; sleep 0.5
        xdotool type --delay 100 2468; sleep 0.5
        tap 224 420; sleep 2 ;;
      entry:*) tap 24 30; sleep 1; tap 100 $((22 + 44 * ${action#entry:})); sleep 2 ;;
      swipe)
        xdotool mousemove --window "$wid" "$(px 300)" "$(px 400)" mousedown 1
        for x in 260 220 180 140 100 60; do xdotool mousemove --window "$wid" "$(px $x)" "$(px 400)"; sleep 0.03; done
        xdotool mouseup 1; sleep 1 ;;
      tap:*) IFS=, read -r x y <<< "${action#tap:}"; tap "$x" "$y"; sleep 1 ;;
      key:*) xdotool key "${action#key:}"; sleep 1 ;;
      wait:*) sleep "${action#wait:}" ;;
      busy:*) IFS=, read -r x y <<< "${action#busy:}"; tap "$x" "$y"; sleep 1; picture "$name" > /dev/null ;;
      save:*) picture "${action#save:}" ;;
    esac
  done
  case " $* " in *" busy:"*) echo "$out/$name.png" ;; *) picture "$name" ;; esac
  kill "$app" 2>/dev/null || true
  wait "$app" 2>/dev/null || true
  # Anything the program said (QML warnings such as binding loops) is kept beside the picture.
  if [ -s "$work/$name.log" ]; then cp "$work/$name.log" "$out/$name.log"; fi
}

if [ "${SIZES_ONLY:-}" != 1 ]; then
  for exe in Vantor4HR Vantor4Dravik MorvelConnectZPH Vantor4VarnetOstrin Vantor4Pelinor; do
    shot "signin-$exe" "$exe" 10.99.0.5 0 0
  done
  shot signin-fr Vantor4HR 10.99.0.5 0 1
  shot signin-searched-en Vantor4HR 10.99.0.5 0 0 search
  shot signin-searched-fr Vantor4HR 10.99.0.5 0 1 search
  shot visu-plate-dd-en Vantor4HR 10.99.0.5 1 0
  shot visu-rotary-bw-en Vantor4HR 10.99.0.3 1 0
  shot visu-single-flow-en Vantor4HR 10.99.0.4 1 0
  shot visu-plate-dd-fr Vantor4HR 10.99.0.5 1 1
  shot visu-rotary-bw-fr Vantor4HR 10.99.0.3 1 1
  shot visu-single-flow-fr Vantor4HR 10.99.0.4 1 1
  shot drawer-en Vantor4HR 10.99.0.5 1 0 menu
  shot drawer-fr Vantor4HR 10.99.0.5 1 1 menu
  # Each edition's colour on the bar, the controls and the menu.
  for exe in Vantor4HR Vantor4Dravik MorvelConnectZPH Vantor4VarnetOstrin Vantor4Pelinor; do
    shot "main-$exe" "$exe" 10.99.0.5 1 0 installer entry:3 save:"config-$exe" menu
  done
fi

# Phone-sized and large windows, German (3) and Hungarian (6). Installer menu entries: 1
# Visualisation, 2 Setpoints, 3 Configuration; the mode list opens at (207, 168).
for display in 98:small 96:large; do
  export DISPLAY=":${display%%:*}"
  size=${display#*:}
  for lang in de:3 hu:6; do
    l=${lang#*:}; tag="${lang%%:*}-$size"
    write_register 10.99.0.2 40426 1
    write_register 10.99.0.4 40426 1
    shot "plate-$tag" Vantor4HR 10.99.0.2 1 "$l" installer save:"visu-plate-$tag" entry:2 save:"setpoints-plate-$tag" \
      entry:3 save:"config-ca-$tag" tap:207,168 save:"mode-list-$tag" key:Escape swipe save:"config-ca2-$tag" swipe
    shot "single-flow-$tag" Vantor4HR 10.99.0.4 1 "$l" installer save:"visu-single-flow-$tag" \
      entry:2 save:"setpoints-single-flow-$tag" entry:3 save:"config-ca-single-flow-$tag" swipe
    write_register 10.99.0.2 40426 2
    shot "config-ls-$tag" Vantor4HR 10.99.0.2 1 "$l" installer entry:3
    write_register 10.99.0.2 40426 1
  done
  # The exhaust that follows the ratio past five digits, and the busy top bar (a unit search).
  write_register 10.99.0.2 40427 200
  write_register 10.99.0.2 40428 60000
  shot "setpoints-large-exhaust-de-$size" Vantor4HR 10.99.0.2 1 3 installer entry:2
  write_register 10.99.0.2 40427 95
  write_register 10.99.0.2 40428 1500
  shot "busy-en-$size" Vantor4HR 10.99.0.2 1 0 entry:4 busy:180,359
done
