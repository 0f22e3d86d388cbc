#!/usr/bin/env bash
# Makes the README's screenshot: a few windows over a desktop under Xvfb, openbox and picom.
# Usage: tools/screenshot.sh [path/to/bimzel] [output.png]
set -euo pipefail
top=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")/.." && pwd)
program=${1:-$top/build/bimzel}
output=${2:-$top/docs/screenshot.png}
mkdir -p "$(dirname -- "$output")"

# The tests' desktop; it prints its display first and keeps it until stopped.
exec {fd}< <(XPROBE=${XPROBE:-$top/build/tests/xprobe} exec python3 "$top/tests/e2e/xdesktop.py" --screen 960x540)
pids=($!)
read -r -u "$fd" DISPLAY _
export DISPLAY
cleanup() { kill "${pids[@]}" 2>/dev/null || true; wait 2>/dev/null || true; }
trap cleanup EXIT

# An ordinary window under the pictures, so the see-through ground shows; picom paints the rest grey.
xterm -geometry 60x12+40+60 -bg '#fdf6e3' -fg '#333' -e 'echo "an ordinary window"; sleep 60' & pids+=($!)
sleep 1

"$program" /count 5 & app=$!
pids+=("$app")
for _ in $(seq 100); do
    [ "$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | wc -l)" -ge 5 ] && break
    sleep 0.05
done
sleep 1.5
kill -STOP "$app"
import -window root "$output"
kill -CONT "$app"
echo "wrote $output"
