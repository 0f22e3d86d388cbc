#!/usr/bin/env bash
# Makes the README's screenshot: a few windows over a desktop under Xvfb, openbox and picom.
# Usage: tools/screenshot.sh [path/to/bimzel] [output.png]
set -euo pipefail
top=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")/.." && pwd)
program=${1:-$top/build/bimzel}
output=${2:-$top/docs/screenshot.png}
mkdir -p "$(dirname -- "$output")"

exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 960x540x24 +extension Composite -nolisten tcp >/dev/null 2>&1 &
pids=($!)
read -r -u "$fd" number
export DISPLAY=":$number"
cleanup() { kill "${pids[@]}" 2>/dev/null || true; wait 2>/dev/null || true; }
trap cleanup EXIT

openbox >/dev/null 2>&1 & pids+=($!)
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window; do sleep 0.05; done
# An ordinary window under the pictures, so the see-through ground shows; picom paints the rest grey.
xterm -geometry 60x12+40+60 -bg '#fdf6e3' -fg '#333' -e 'echo "an ordinary window"; sleep 60' & pids+=($!)
picom --backend xrender >/dev/null 2>&1 & pids+=($!)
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
