#!/usr/bin/env bash
# Builds the Debian package and checks its dependencies and contents. As root it also installs the package with
# apt-get, starts the installed program on a private X server, and removes the package again.
# Usage: check_package.sh BUILD_DIR XPROBE
set -euo pipefail
build=$1
work=$(mktemp -d)
pids=()
cleanup() {
    kill "${pids[@]}" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" >/dev/null)
deb=$(ls "$work"/bimzel_*.deb)
info=$(dpkg-deb --info "$deb")
for dependency in libqt6widgets6 libqt6gui6 libxcb-shape0 qt6-qpa-plugins; do
    grep -q "Depends:.*$dependency" <<<"$info" || fail "the package does not depend on $dependency"
done
contents=$(dpkg-deb --contents "$deb")
for file in ./usr/bin/bimzel ./usr/share/applications/bimzel.desktop ./usr/share/man/man6/bimzel.6 \
    ./usr/share/doc/bimzel/copyright; do
    grep -q " $file\$" <<<"$contents" || fail "$file is not in the package"
done
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/bimzel/copyright | cmp -s - "$(dirname "$0")/../../LICENSE" \
    || fail "the package's copyright file is not the licence"
echo "package ok: $(basename "$deb")"

[ "$(id -u)" -eq 0 ] || { echo "not root: the package is not installed"; exit 0; }
dpkg-query -W bimzel >/dev/null 2>&1 && fail "a bimzel package is installed already; not touching it"
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >/dev/null
trap 'cleanup; DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq bimzel >/dev/null' EXIT

exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 800x600x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
read -r -u "$fd" number
DISPLAY=":$number" XDG_RUNTIME_DIR="$work" /usr/bin/bimzel >/dev/null 2>&1 &
app=$!
pids+=("$app")
for _ in $(seq 100); do
    [ -n "$(DISPLAY=":$number" xdotool search --onlyvisible --pid "$app" 2>/dev/null)" ] && break
    sleep 0.05
done
[ -n "$(DISPLAY=":$number" xdotool search --onlyvisible --pid "$app" 2>/dev/null)" ] || fail "the installed program shows no window"
echo "installed package runs"
