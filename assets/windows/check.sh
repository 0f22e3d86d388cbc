#!/bin/bash
# Checks the Windows resources without a Windows machine: the icon's six
# images, the manifest's settings, and that the resource script compiles.
#
#   check.sh [configured.rc]
#
# Without an argument the bimzel.rc.in template next to this script is
# configured for version 1.0.0 into a temporary directory first.
# Exit status: 0 all good, 1 a check failed, 77 a needed tool is missing
# (register the test with SKIP_RETURN_CODE 77).
set -euo pipefail

here=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)
ico="$here/bimzel.ico"
manifest="$here/bimzel.manifest"

fail() { echo "check.sh: FAIL: $*" >&2; exit 1; }
skip() { echo "check.sh: SKIP: $*" >&2; exit 77; }
ok() { echo "check.sh: ok: $*"; }

work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT

# --- tools ------------------------------------------------------------------
for tool in icotool xmllint od; do
    command -v "$tool" >/dev/null 2>&1 || skip "$tool not found"
done
windres=${WINDRES:-}
if [ -z "$windres" ]; then
    for candidate in x86_64-w64-mingw32-windres i686-w64-mingw32-windres windres; do
        if command -v "$candidate" >/dev/null 2>&1; then windres=$candidate; break; fi
    done
fi
[ -n "$windres" ] || skip "no windres found (set WINDRES to choose one)"
command -v "$windres" >/dev/null 2>&1 || skip "windres '$windres' not found"
# windres preprocesses with <target>-gcc; a bare binutils install has none,
# so fall back to the host's C preprocessor, which is enough for this script.
windres_args=()
target_gcc="${windres%windres}gcc"
if [ "$target_gcc" = gcc ] || ! command -v "$target_gcc" >/dev/null 2>&1; then
    if command -v cpp >/dev/null 2>&1; then
        windres_args+=(--preprocessor=cpp)
    elif ! command -v gcc >/dev/null 2>&1; then
        skip "no C preprocessor for $windres"
    fi
fi

# --- the resource script ----------------------------------------------------
if [ $# -ge 1 ]; then
    rc=$1
    [ -f "$rc" ] || fail "no such resource script: $rc"
else
    [ -f "$here/bimzel.rc.in" ] || fail "missing $here/bimzel.rc.in"
    rc="$work/bimzel.rc"
    sed -e "s|@BIMZEL_ICO@|$ico|g" \
        -e "s|@BIMZEL_MANIFEST@|$manifest|g" \
        -e 's|@PROJECT_VERSION_MAJOR@|1|g' \
        -e 's|@PROJECT_VERSION_MINOR@|0|g' \
        -e 's|@PROJECT_VERSION_PATCH@|0|g' \
        -e 's|@PROJECT_VERSION@|1.0.0|g' \
        "$here/bimzel.rc.in" > "$rc"
fi
if grep -nE '@[A-Za-z_]+@' "$rc" >&2; then
    fail "$rc still holds unconfigured @...@ placeholders (above)"
fi

# --- icon -------------------------------------------------------------------
[ -f "$ico" ] || fail "missing $ico (run assets/render.sh)"
listing=$(icotool -l "$ico") || fail "icotool cannot read $ico"
echo "$listing"
count=$(grep -c -- '--icon' <<<"$listing" || true)
[ "$count" -eq 6 ] || fail "bimzel.ico holds $count images, expected 6"

# Little-endian unsigned integer of $2 bytes at offset $1 of $ico.
le() {
    local bytes value=0 i
    read -r -a bytes <<<"$(od -An -tu1 -j "$1" -N "$2" -- "$ico")"
    [ "${#bytes[@]}" -eq "$2" ] || fail "bimzel.ico is cut short at offset $1"
    for ((i = $2 - 1; i >= 0; i--)); do value=$((value * 256 + bytes[i])); done
    echo "$value"
}

if [ "$(le 0 2)" -ne 0 ] || [ "$(le 2 2)" -ne 1 ]; then
    fail "bimzel.ico lacks the icon file header"
fi
[ "$(le 4 2)" -eq 6 ] || fail "bimzel.ico directory lists $(le 4 2) images, expected 6"

seen=""
for ((i = 0; i < 6; i++)); do
    entry=$((6 + 16 * i))
    size=$(le "$entry" 1)
    [ "$size" -eq 0 ] && size=256          # 0 means 256 in the directory
    height=$(le $((entry + 1)) 1)
    [ "$height" -eq 0 ] && height=256
    [ "$size" -eq "$height" ] || fail "image $((i + 1)) is ${size}x${height}, not square"
    depth=$(le $((entry + 6)) 2)
    [ "$depth" -eq 32 ] || fail "${size}x${size} image has bit depth $depth, expected 32"
    offset=$(le $((entry + 12)) 4)
    if [ "$(le "$offset" 4)" -eq $((0x474e5089)) ]; then   # "\x89PNG"
        stored=png
    elif [ "$(le "$offset" 4)" -eq 40 ]; then                 # BITMAPINFOHEADER
        stored=bmp
        [ "$(le $((offset + 14)) 2)" -eq 32 ] || fail "${size}x${size} bitmap is not 32 bits per pixel"
        [ "$(le $((offset + 16)) 4)" -eq 0 ] || fail "${size}x${size} bitmap is compressed"
    else
        fail "${size}x${size} image is neither PNG nor a bitmap"
    fi
    if [ "$size" -eq 256 ]; then
        [ "$stored" = png ] || fail "256x256 image must be stored as PNG, found $stored"
    else
        [ "$stored" = bmp ] || fail "${size}x${size} image must be stored as BMP, found $stored"
    fi
    seen="$seen $size"
done
sorted=$(tr ' ' '\n' <<<"$seen" | sed '/^$/d' | sort -n | tr '\n' ' ')
[ "$sorted" = "16 32 48 64 128 256 " ] || fail "bimzel.ico sizes are [${sorted% }], expected [16 32 48 64 128 256]"
ok "bimzel.ico: 256 as PNG; 128, 64, 48, 32, 16 as 32-bit BMP"

# --- manifest ---------------------------------------------------------------
[ -f "$manifest" ] || fail "missing $manifest"
xmllint --noout "$manifest" || fail "bimzel.manifest is not well-formed XML"
xpath() { xmllint --xpath "$1" "$manifest" 2>/dev/null || true; }
expect() {
    local got
    got=$(xpath "$1")
    [ "$got" = "$2" ] || fail "bimzel.manifest: $3 is '$got', expected '$2'"
}
expect "string(//*[local-name()='dpiAware' and namespace-uri()='http://schemas.microsoft.com/SMI/2005/WindowsSettings'])" \
    "true/pm" "dpiAware (2005 namespace)"
expect "string(//*[local-name()='dpiAwareness' and namespace-uri()='http://schemas.microsoft.com/SMI/2016/WindowsSettings'])" \
    "PerMonitorV2" "dpiAwareness (2016 namespace)"
cc="//*[local-name()='dependentAssembly']/*[local-name()='assemblyIdentity' and @name='Microsoft.Windows.Common-Controls']"
expect "string($cc/@version)" "6.0.0.0" "Common-Controls version"
expect "string($cc/@publicKeyToken)" "6595b64144ccf1df" "Common-Controls publicKeyToken"
expect "string($cc/@processorArchitecture)" "*" "Common-Controls processorArchitecture"
expect "string($cc/@language)" "*" "Common-Controls language"
expect "string(//*[local-name()='requestedExecutionLevel']/@level)" "asInvoker" "requestedExecutionLevel level"
expect "string(//*[local-name()='requestedExecutionLevel']/@uiAccess)" "false" "requestedExecutionLevel uiAccess"
for os in e2011457-1546-43c5-a5fe-008deee3d3f0 35138b9a-5d96-4fbd-8e2d-a2440225f93a \
          4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38 1f676c76-80e1-4239-95bb-83d0f6d0da78 \
          8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a; do
    expect "count(//*[local-name()='supportedOS' and @Id='{$os}'])" "1" "supportedOS {$os} count"
done
ok "bimzel.manifest: per-monitor DPI, Common-Controls 6.0.0.0, asInvoker, Vista..10"

# --- compile ----------------------------------------------------------------
"$windres" "${windres_args[@]}" -I "$here" -I "$(dirname -- "$rc")" \
    -i "$rc" -o "$work/bimzel-rc.o" || fail "$windres could not compile $rc"
# Read the object back to be sure all three resources made it in.
"$windres" -i "$work/bimzel-rc.o" -O rc -o "$work/decompiled.rc" || fail "$windres cannot read back its object"
grep -q '"MAINICON" 14' "$work/decompiled.rc" || fail "compiled resources lack the MAINICON group icon"
grep -q 'Has 6 elements' "$work/decompiled.rc" || fail "compiled MAINICON does not hold 6 images"
grep -qE '^1 24 ' "$work/decompiled.rc" || fail "compiled resources lack the manifest (1 24)"
grep -qE '^1 VERSIONINFO' "$work/decompiled.rc" || fail "compiled resources lack VERSIONINFO"
for key in FileDescription ProductName; do
    grep -qE "VALUE \"$key\", \"Bimzel Simulator\"" "$work/decompiled.rc" || fail "VERSIONINFO lacks $key"
done
ok "$(basename -- "$rc") compiles with $windres"
echo "check.sh: all Windows resource checks passed"
