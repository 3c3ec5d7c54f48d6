#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the app and the tests need; only what is missing.
set -euo pipefail
PKGS=(
  cmake g++ make ninja-build pkg-config git
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools
  qt6-multimedia-dev qt6-charts-dev qt6-svg-dev qt6-lottie-dev
  libqt6sql6-sqlite qt6-qpa-plugins libgl-dev libsqlite3-dev
  qml6-module-qtqml qml6-module-qtqml-models qml6-module-qtqml-workerscript
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-templates
  qml6-module-qtquick-layouts qml6-module-qtquick-window qml6-module-qtquick-shapes
  qml6-module-qtquick-dialogs qml6-module-qttest qml6-module-qtcharts
  qml6-module-qtmultimedia qml6-module-qt-labs-lottieqt qml6-module-qt5compat-graphicaleffects
  qml6-module-qtcore qml6-module-qt-labs-folderlistmodel qt6-5compat-dev
  libzxing-dev libjpeg-dev fonts-inter libbenchmark-dev imagemagick libsqlite3-dev
  libpocketsphinx-dev libsphinxbase-dev pocketsphinx-en-us
  dbus-daemon  # the desktop file-chooser tests run a session bus of their own
  xvfb at-spi2-core python3-pyatspi xdotool  # the screen-reader test listens to the app on a display of its own
  libfaketime  # and runs it on a fixed clock
)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
