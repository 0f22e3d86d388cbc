#!/usr/bin/env bash
# Installs the Debian 12 packages a purpose needs: "build" (build and run), "test" (also the test desktop, the
# file checks, the Windows cross build with Wine to run it, and the desktops of the desktops suite), "bench" (also
# the peer programs and the benchmark's tools).
set -euo pipefail

build=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-qpa-plugins libgl-dev
       libx11-dev libxcb1-dev libxcb-shape0-dev libxcb-xfixes0-dev x11proto-dev)
test=(python3 xvfb xauth weston dbus-x11 openbox picom xdotool x11-utils x11-xserver-utils imagemagick xterm
      icoutils libxml2-utils desktop-file-utils appstream binutils-mingw-w64-x86-64 dpkg-dev file
      clang libclang-rt-14-dev g++-mingw-w64-x86-64 wine64 wine
      mutter kwin-x11 kwin-wayland xwayland i3-wm xfwm4 xfconf dbus-daemon libgl1-mesa-dri
      pipewire pipewire-bin wireplumber gstreamer1.0-pipewire gstreamer1.0-tools gstreamer1.0-plugins-base
      python3-dbus python3-gi)
bench=(xteddy oneko gnuplot-nox procps xrestop)

wanted=("${build[@]}")
case "${1:-build}" in
build) ;;
test) wanted+=("${test[@]}") ;;
bench) wanted+=("${test[@]}" "${bench[@]}") ;;
*) echo "usage: $0 [build|test|bench]" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
