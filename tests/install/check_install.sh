#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a desktop needs from it.
# Usage: check_install.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }
expect=(
    bin/bimzel
    share/applications/bimzel.desktop
    share/metainfo/io.github.bimzel.bimzel.metainfo.xml
    share/icons/hicolor/scalable/apps/bimzel.svg
    share/man/man6/bimzel.6
    share/doc/bimzel/copyright
)
for size in 16 32 48 64 128 256; do
    expect+=("share/icons/hicolor/${size}x${size}/apps/bimzel.png")
done
for file in "${expect[@]}"; do
    [ -f "$prefix/$file" ] || fail "$file is not installed"
done
[ -x "$prefix/bin/bimzel" ] || fail "bin/bimzel is not executable"
for size in 16 32 48 64 128 256; do
    actual=$(identify -format '%wx%h' "$prefix/share/icons/hicolor/${size}x${size}/apps/bimzel.png")
    [ "$actual" = "${size}x${size}" ] || fail "the ${size} px icon is $actual"
done
desktop-file-validate "$prefix/share/applications/bimzel.desktop" || fail "desktop entry"
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/io.github.bimzel.bimzel.metainfo.xml" \
    || fail "metainfo"
man_out=$(MANWIDTH=80 man -l "$prefix/share/man/man6/bimzel.6" 2>&1) || fail "man page"
grep -q "/count" <<<"$man_out" || fail "the man page does not describe /count"
echo "installed tree ok: ${#expect[@]} files"
