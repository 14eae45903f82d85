#!/usr/bin/env bash
# Connects without credentials take the process's user; ZYRTEST's password
# works and a wrong one gives 08001; the password is nowhere but in its file.
set -euo pipefail
vdb="$ZYR_SOURCE_DIR/scripts/vantra-db"
# shellcheck disable=SC1090
. "$ZYR_BUILD_DIR/vantra/env"
fail=0
out=$("$vdb" sql --implicit --dsn ZYRDB --info 2>&1)
echo "$out" | grep -qx "user: $(id -un)" || { echo "implicit: $out"; fail=1; }
out=$("$vdb" sql --dsn ZYRDB --info 2>&1)
echo "$out" | grep -qx 'user: ZYRTEST' || { echo "ZYRTEST: $out"; fail=1; }
wrong=$(mktemp)
trap 'rm -f "$wrong"' EXIT
echo "not-the-password" >"$wrong"
out=$("$ZYR_BIN_DIR/zyrvantra-sql" --dsn ZYRDB --user ZYRTEST --password-file "$wrong" --info 2>&1 || true)
echo "$out" | grep -q 'SQLSTATE 08001' || { echo "wrong password: $out"; fail=1; }
password=$(cat "$ZYR_VANTRA_PWFILE")
[ ${#password} -ge 16 ] || { echo "password too short"; fail=1; }
for f in $(find "$ZYR_VANTRA_DIR" -type f 2>/dev/null) "$ZYR_BUILD_DIR/vantra/env"; do
    if grep -qF "$password" "$f" 2>/dev/null; then
        echo "the password is in $f"; fail=1
    fi
done
if printf '%s\n' "$out" | grep -qF "$password"; then
    echo "the password is in the tool's output"; fail=1
fi
if "$vdb" sql --dsn ZYRDB --info -e 'SELECT 1' 2>&1 | grep -qF "$password"; then
    echo "the password is in the tool's output"; fail=1
fi
[ $fail -eq 0 ] && echo "credentials as expected"
exit $fail
