#!/bin/bash
# Renders the hand-drawn SVGs in this folder into the files the build installs.
# The outputs are committed, so this only needs re-running after an SVG changes.
#
#   picture.svg              -> bimzel.png (2074x1737 RGBA, 8 bit, non-interlaced,
#                               sRGB + gAMA chunks); prints its alpha mix
#   icon.svg, icon-16.svg    -> icons/hicolor/<N>x<N>/apps/bimzel.png
#                               (N = 16 32 48 64 128 256; 16 uses the pixel-grid drawing)
#   icon.svg                 -> icons/hicolor/scalable/apps/bimzel.svg (copy)
#   the icon PNGs            -> windows/bimzel.ico (256 as PNG, 128..16 as 32-bit BMP)
#
# Needs rsvg-convert (librsvg2-bin), ImageMagick 6 or 7, and icotool (icoutils).
set -euo pipefail

here=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)
cd "$here"

fail() { echo "render.sh: $*" >&2; exit 1; }

if command -v magick >/dev/null 2>&1; then
    im() { magick "$@"; }
elif command -v convert >/dev/null 2>&1; then
    im() { convert "$@"; }
else
    fail "ImageMagick (magick or convert) not found"
fi
for tool in rsvg-convert icotool; do
    command -v "$tool" >/dev/null 2>&1 || fail "$tool not found"
done

work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT

width=2074
height=1737

# --- the picture ------------------------------------------------------------
rsvg-convert -w "$width" -h "$height" -f png -o "$work/raw.png" picture.svg

# Force 8-bit RGBA without interlacing and drop the timestamp/text chunks so a
# re-render of an unchanged SVG gives identical bytes.
im "$work/raw.png" -depth 8 -interlace none \
    -define png:exclude-chunks=bKGD,tEXt,zTXt,tIME,date \
    -define png:compression-level=9 \
    "PNG32:$work/picture.png"

# ImageMagick 6 only writes an sRGB chunk when it recognises an embedded sRGB
# ICC profile, so splice the chunk in ourselves, right after IHDR (8-byte
# signature + 25-byte IHDR). Length 1, type "sRGB", intent 0 (perceptual) and
# its fixed CRC 0xaece1ce9.
[ "$(head -c 16 "$work/picture.png" | tail -c 4)" = "IHDR" ] || fail "unexpected PNG layout"
{
    head -c 33 "$work/picture.png"
    printf '\000\000\000\001sRGB\000\256\316\034\351'
    tail -c +34 "$work/picture.png"
} > "$work/bimzel.png"

geometry=$(identify -format '%wx%h' "$work/bimzel.png")
[ "$geometry" = "${width}x${height}" ] || fail "bimzel.png is $geometry, expected ${width}x${height}"
if command -v pngcheck >/dev/null 2>&1; then
    pngcheck -q "$work/bimzel.png" >/dev/null || fail "pngcheck rejects bimzel.png"
    chunks=$(pngcheck -v "$work/bimzel.png")
    for want in sRGB gAMA; do
        grep -q "chunk $want " <<<"$chunks" || fail "bimzel.png lacks its $want chunk"
    done
    grep -q 'non-interlaced' <<<"$chunks" || fail "bimzel.png is interlaced"
fi
mv -f -- "$work/bimzel.png" bimzel.png

# Alpha mix: "-threshold 0" turns every non-zero alpha white, so its mean is
# the non-transparent share; negating around it picks out alpha == max.
visible=$(im bimzel.png -alpha extract -threshold 0 -format '%[fx:mean]' info:)
opaque=$(im bimzel.png -alpha extract -negate -threshold 0 -negate -format '%[fx:mean]' info:)
awk -v v="$visible" -v o="$opaque" 'BEGIN {
    printf "bimzel.png alpha mix: transparent %.2f %%, opaque %.2f %%, partial %.2f %%\n",
        (1 - v) * 100, o * 100, (v - o) * 100
}'

# --- icons --------------------------------------------------------------------
sizes=(16 32 48 64 128 256)
for n in "${sizes[@]}"; do
    src=icon.svg
    [ "$n" -eq 16 ] && src=icon-16.svg
    rsvg-convert -w "$n" -h "$n" -f png -o "$work/raw-$n.png" "$src"
    # icotool wants true RGBA input; -strip keeps the files free of timestamps.
    im "$work/raw-$n.png" -strip -depth 8 -interlace none "PNG32:$work/icon-$n.png"
    mkdir -p "icons/hicolor/${n}x${n}/apps"
    cp -f -- "$work/icon-$n.png" "icons/hicolor/${n}x${n}/apps/bimzel.png"
done
mkdir -p icons/hicolor/scalable/apps
cp -f -- icon.svg icons/hicolor/scalable/apps/bimzel.svg

# Windows wants the 256 px image as PNG and the smaller ones as plain bitmaps
# for older shells; -b 32 keeps their alpha channel.
mkdir -p windows
icotool -c -o "$work/bimzel.ico" \
    --raw="$work/icon-256.png" \
    -b 32 "$work/icon-128.png" "$work/icon-64.png" "$work/icon-48.png" \
    "$work/icon-32.png" "$work/icon-16.png"
mv -f -- "$work/bimzel.ico" windows/bimzel.ico

echo "render.sh: wrote bimzel.png, icons/hicolor/*, windows/bimzel.ico"
