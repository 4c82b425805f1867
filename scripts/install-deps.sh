#!/bin/bash
# Installs what the terminal, its simulator and its tests need on Debian 12.
# Runs as root or through sudo; does nothing more than apt-get.
set -euo pipefail
SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
pkgs=(cmake ninja-build g++ pkg-config
  qt6-declarative-dev qt6-svg-dev qt6-charts-dev qt6-virtualkeyboard-dev
  qml6-module-qtqml-workerscript qml6-module-qtquick qml6-module-qtquick-window
  qml6-module-qtquick-templates qml6-module-qtquick-controls qml6-module-qtquick-layouts
  qml6-module-qtquick-dialogs qml6-module-qttest qml6-module-qtcharts
  qml6-module-qtquick-virtualkeyboard qt6-virtualkeyboard-plugin
  qml6-module-qt-labs-folderlistmodel fonts-dejavu-core libgl1-mesa-dri
  libmodbus-dev mbpoll xvfb xauth imagemagick x11-apps xdotool iproute2 util-linux procps)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
