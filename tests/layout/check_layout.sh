#!/usr/bin/env bash
# Checks that the folders keep to their places: the core builds with a bare compiler and nothing else on its
# include path; xcb and X11 headers appear only under platform/x11, Qt headers nowhere in the core; and no folder
# includes from one that stands on it (app -> window -> platform/x11 -> core).
# Usage: check_layout.sh [C++ compiler]
set -euo pipefail
top=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")/../.." && pwd)
cxx=${1:-c++}
cd "$top"
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

# The toolkit's headers are not on a compiler's own path; the core must not need them, nor anything else.
for source in core/*.cpp; do
    "$cxx" -std=c++20 -Wall -Wextra -fsyntax-only -Icore "$source" || fail "$source does not build on its own"
done

includes() { grep -rHn -E "^#include [<\"]($2)" $1 2>/dev/null || true; }
[ -z "$(includes "core app window win32" 'xcb/|X11/')" ] || fail "xcb or X11 outside platform/x11: $(includes "core app window win32" 'xcb/|X11/')"
[ -z "$(includes core 'Q[A-Z]|Qt')" ] || fail "Qt in the core: $(includes core 'Q[A-Z]|Qt')"
[ -z "$(includes core 'windows.h|Windows.h')" ] || fail "Windows headers in the core"

# What each folder may include of the project's own headers: its own and those of the folders below it.
declare -A below=([core]="core" [platform/x11]="core platform/x11" [window]="core platform/x11 window"
                  [app]="core platform/x11 window app" [win32]="core win32")
own_header() { # prints the folder that holds a project header of this name for a file in folder $2
    local folder
    for folder in "$2" core platform/x11 window app win32; do
        [ -f "$folder/$1" ] && { echo "$folder"; return; }
    done
}
for folder in "${!below[@]}"; do
    while IFS=: read -r file _ header; do
        header=${header#*\"}
        header=${header%\"*}
        owner=$(own_header "$header" "$folder")
        [ -n "$owner" ] || continue
        [[ " ${below[$folder]} " == *" $owner "* ]] || fail "$file includes $header from $owner, above $folder"
    done < <(grep -Hn '^#include "' "$folder"/*.h "$folder"/*.cpp 2>/dev/null || true)
done

# No two headers on one program's include path share a name, so that an include means one file whichever root
# finds it. The two window layers each have their Unit1, never on the same path.
for roots in "core platform/x11 window app" "core win32"; do
    dupes=$(for root in $roots; do ls "$root"/*.h 2>/dev/null; done | xargs -n1 basename | sort | uniq -d)
    [ -z "$dupes" ] || fail "headers of the same name in two of $roots: $dupes"
done

# No include circle between units (a header and its source are one unit), within a folder or across: each unit
# can then be read, and tested, standing only on those it includes.
circles=$(python3 - "$top" <<'PY'
import os, re, sys
top = sys.argv[1]
units = {}  # (folder, stem) -> set of headers included
for folder in ("core", "platform/x11", "window", "app", "win32"):
    for name in sorted(os.listdir(os.path.join(top, folder))):
        stem, ext = os.path.splitext(name)
        if ext in (".h", ".cpp"):
            with open(os.path.join(top, folder, name)) as f:
                found = re.findall(r'^#include "([^"]+)\.h"', f.read(), re.M)
            units.setdefault((folder, stem), set()).update(found)
def resolve(folder, stem):
    # As the compiler finds it: the including folder first, then the others on the same program's path.
    roots = ("win32", "core") if folder == "win32" else (folder, "core", "platform/x11", "window", "app")
    return next(((root, stem) for root in roots if (root, stem) in units), None)
graph = {unit: {resolve(unit[0], stem) for stem in included} - {None, unit} for unit, included in units.items()}
seen, done, path = set(), set(), []
def visit(unit):
    seen.add(unit); path.append(unit)
    for other in sorted(graph[unit]):
        if other in path:
            print(" -> ".join(f"{f}/{s}" for f, s in path[path.index(other):] + [other]))
        elif other not in seen:
            visit(other)
    path.pop(); done.add(unit)
for unit in sorted(graph):
    if unit not in seen:
        visit(unit)
PY
)
[ -z "$circles" ] || fail "include circles: $circles"

[ "$failed" -eq 0 ] && echo "layout ok"
exit "$failed"
