#!/bin/sh
# Installs the Debian packages the game, its tests and its data generator need,
# and any further packages named on the command line.
set -e
PKGS="$* build-essential cmake pkg-config git
 liblodepng-dev libstb-dev freeglut3-dev libglew-dev libgl-dev libx11-dev
 libopenal-dev libmpg123-dev libspeexdsp-dev libmp3lame-dev
 console-setup-linux
 libgtest-dev libgmock-dev googletest libbenchmark-dev libpixman-1-dev
 xvfb xauth xdotool x11-utils x11-apps libgl1-mesa-dri"
missing=""
for p in $PKGS; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
echo "Installing:$missing"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
