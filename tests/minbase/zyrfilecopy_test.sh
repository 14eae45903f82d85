#!/bin/sh
# zyrfilecopy: a whole copy with the source's mode bits, or nothing at all.
set -u
copy="$ZYR_BIN_DIR/zyrfilecopy"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
leftovers() { [ -z "$(ls -A "$1" | grep zyrfilecopy)" ] || fail "temporary left in $1"; }

printf 'line 1\nline 2\n' > "$dir/a"
chmod 640 "$dir/a"
"$copy" "$dir/a" "$dir/b" || fail "copy exit $?"
cmp -s "$dir/a" "$dir/b" || fail "copy differs"
[ "$(stat -c %a "$dir/b")" = 640 ] || fail "mode $(stat -c %a "$dir/b")"
leftovers "$dir"

"$copy" "$dir/missing" "$dir/c" 2>/dev/null && fail "missing source copied"
[ -e "$dir/c" ] && fail "missing source made a target"
"$copy" "$dir/a" "$dir/nodir/c" 2>"$dir/err" && fail "copied into a missing directory"
[ -s "$dir/err" ] || fail "no error line"
rm -f "$dir/err"

# A directory as the source fails while reading; the older target stays.
mkdir "$dir/sub"
"$copy" "$dir/sub" "$dir/b" 2>/dev/null && fail "directory copied"
cmp -s "$dir/a" "$dir/b" || fail "older target changed"
leftovers "$dir"
echo ok
