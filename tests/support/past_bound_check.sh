#!/usr/bin/env bash
# past_bound_check.sh COMMAND...: COMMAND, a check script whose launcher
# stays past the bound, fails: exit 1, a failed tally, and the run past the
# bound named as a failure.
set -u
out=$("$@" 2>&1)
rc=$?
tally=$(grep -E '^[0-9]+ passed, [0-9]+ failed' <<<"$out" | tail -1)
failed=$(sed -E 's/.* ([0-9]+) failed.*/\1/' <<<"${tally:-0 passed, 0 failed}")
if [ "$rc" = 1 ] && [ "$failed" -gt 0 ] && grep -q '^FAIL bounded run ends within' <<<"$out"; then
    echo "a run past its bound fails the check: exit 1, $failed failures counted"
    exit 0
fi
tail -20 <<<"$out"
echo "FAILED: the check with runs past their bound exits $rc, tally [${tally}]"
exit 1
