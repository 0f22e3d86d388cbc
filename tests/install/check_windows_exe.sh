#!/usr/bin/env bash
# Checks the Windows program as a user receives it: one file that runs without a console and needs no DLL that
# Windows does not bring. Usage: check_windows_exe.sh bimzel.exe
set -euo pipefail
exe=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
headers=$(x86_64-w64-mingw32-objdump -p "$exe")
grep -Eq "^Subsystem\s+0+2\s" <<<"$headers" || fail "not a GUI program: a console window would open with it"
allowed="^(KERNEL32|USER32|GDI32|SHELL32|ole32|OLEAUT32|msvcrt|windowscodecs)\.dll$"
while read -r dll; do
    grep -Eiq "$allowed" <<<"$dll" || fail "imports $dll, which Windows does not bring"
done < <(awk '/DLL Name:/ { print $3 }' <<<"$headers")
size=$(stat -c %s "$exe")
[ "$size" -lt 1048576 ] || fail "$size bytes: no longer a small static program"
echo "windows program ok: $size bytes, imports $(awk '/DLL Name:/ { printf "%s ", $3 }' <<<"$headers")"
