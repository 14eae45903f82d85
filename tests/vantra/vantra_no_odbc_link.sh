#!/usr/bin/env bash
# No target links the ODBC driver manager: the layer loads it itself.
set -uo pipefail
fail=0
for f in "$ZYR_BUILD_DIR"/lib/*.so* "$ZYR_BUILD_DIR"/bin/* "$ZYR_BUILD_DIR"/tests/*; do
    [ -f "$f" ] && [ -x "$f" -o "${f%.so*}" != "$f" ] || continue
    head -c 4 "$f" 2>/dev/null | grep -q 'ELF' || continue
    if readelf -d "$f" 2>/dev/null | grep -q 'NEEDED.*\[libodbc\.so'; then
        echo "$f links libodbc"; fail=1
    fi
done
if ! readelf -d "$ZYR_BUILD_DIR/lib/libzyrvantracli.so" >/dev/null 2>&1; then
    echo "libzyrvantracli.so is missing"; fail=1
fi
[ $fail -eq 0 ] && echo "no target links libodbc"
exit $fail
