#!/bin/sh
# Broadcast of shared files over 3 MPI tasks: every task receives the file
# as cksum sees it, the per-task copies equal the original, a missing file
# gives 2218 on task 0 and 2220 on the others and no task waits for it, the
# directory of a per-task copy is created, and copyFile on one machine
# leaves the original untouched and no per-task copies behind.
# Usage: dmpi_files.sh <mpiexec> <driver> <work dir>
set -u
mpiexec=$1
driver=$2
work=$3
fail=0
check() { # description, then the command
    what=$1
    shift
    if ! "$@"; then
        echo "FAILED: $what"
        fail=1
    fi
}

rm -rf "$work"
mkdir -p "$work/sub/deep"
seq 1 20000 >"$work/data.txt"
printf 'binary\000bytes\377\n' >>"$work/data.txt"
: >"$work/empty"
cp "$work/data.txt" "$work/sub/deep/data.txt"
printf 'other\n' >"$work/sub/deep/other.txt"
printf 'shared contents\n' >"$work/shared.txt"
chmod 0640 "$work/shared.txt"
inode_before=$(stat -c '%i %a' "$work/shared.txt")

"$mpiexec" -n 3 "$driver" files "$work"
rc=$?
check "driver exit code $rc" test "$rc" -eq 0

set -- $(cksum <"$work/data.txt")
crc=$1
len=$2
cd "$work" || exit 1
for t in 0 1 2; do
    if [ "$t" = 0 ]; then sfx=""; else sfx=".I$t"; fi
    r="result$sfx"
    check "task $t result file" test -s "$r"
    check "task $t receives data.txt as cksum" grep -qx "open data.txt $len $crc" "$r"
    check "task $t receives the empty file" grep -qx "open empty 0 [0-9]*" "$r"
    check "task $t gets no stream of a missing file" grep -qx "open absent none" "$r"
    check "task $t no broadcast of a missing file" grep -qx "broadcast absent none" "$r"
    check "task $t copies into a new directory" \
        grep -qx "broadcast sub/deep/data.txt sub/deep/data.txt$sfx $len" "$r"
    check "task $t copyFile result" grep -qx "copy sub/deep/other.txt 0 6" "$r"
    check "task $t copyFile on one machine" grep -qx "copy shared.txt 0" "$r"
done
check "task 0 keeps the name" grep -qx "broadcast data.txt data.txt" result
for t in 1 2; do
    check "task $t names its copy" grep -qx "broadcast data.txt data.txt.I$t" "result.I$t"
    check "copy data.txt.I$t equals the original" cmp -s data.txt "data.txt.I$t"
    check "copy in t$t equals the original" cmp -s data.txt "t$t/sub/deep/data.txt.I$t"
    check "copyFile puts other.txt in t$t" cmp -s sub/deep/other.txt "t$t/sub/deep/other.txt"
    check "no per-task copy of other.txt left in t$t" test ! -e "t$t/sub/deep/other.txt.I$t"
    check "task $t warns 2220" grep -q '^2220 (W) ' "msg.I$t"
    check "task $t reports no 2218" test -z "$(grep '^2218 ' "msg.I$t")"
done
check "task 0 reports 2218" grep -q '^2218 (E) ' msg
check "task 0 reports no 2220" test -z "$(grep '^2220 ' msg)"
check "shared.txt untouched" test "$(stat -c '%i %a' shared.txt)" = "$inode_before"
check "shared.txt contents" test "$(cat shared.txt)" = "shared contents"
check "no per-task copies of shared.txt" test -z "$(ls | grep '^shared\.txt\.I')"

[ $fail = 0 ] && echo "broadcasts as expected"
exit $fail
