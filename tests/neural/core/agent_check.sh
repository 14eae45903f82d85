#!/usr/bin/env bash
# Cases of the agent driver over the iris data (tests/neural/core), each run
# in a scratch directory that holds the run's message files and a copy of
# the parameter file changed for the case.
# Usage: agent_check.sh <zyrr_agent> <case> [<zyrr_agentp>]
set -u
agent=$1
case=$2
agentp=${3:-}
core=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d /tmp/zyrr-agent.XXXXXX)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

fail() { echo "agent_check $case: $*" >&2; exit 1; }

# par [sed expression ...]: the case's parameter file, data from the core
# folder unless the expressions change it.
par() {
    sed "$@" -e "s|^tests/neural/core/iris.dat|$core/iris.dat|" "$core/iris-pred.par" > case.par
}
with_options() { par -e "/^mining-class-type/a options 0\n$1"; }
message() { grep "^$1 " zyrr-agent.err* || true; }

case $case in
peer)
    par
    "$agent" case.par > out || fail "run failed"
    awk -f "$core/numcmp.awk" "$core/agent-iris.expected" out || fail "differs from numpy"
    ;;
outliers-minmax)
    with_options "-outliers   MinMax"
    "$agent" case.par > out || fail "run failed"
    grep -qx 'treatment 3' out || fail "$(head -1 out)"
    ;;
outliers-unknown)
    with_options "-outliers Foo"
    "$agent" case.par > out || fail "a warning must not fail the run"
    grep -qx 'treatment 0' out || fail "$(head -1 out)"
    message 4445 | grep -q -- '-outliers Foo' || fail "no 4445 with the option text"
    ;;
categorical-three)
    par -e 's/^normalize-data 1/normalize-data 0/'
    "$agent" case.par > out && fail "the run must fail"
    grep -qx 'open -2' out || fail "open: $(grep open out)"
    message 4442 | grep -q 'class' || fail "no 4442 for class"
    message 4442 | grep -q '\b3\b' || fail "4442 without the value count"
    ;;
categorical-two)
    head -100 "$core/iris.dat" > two.dat
    par -e 's/^normalize-data 1/normalize-data 0/' -e "s|^tests/neural/core/iris.dat|$work/two.dat|"
    "$agent" case.par > out || fail "run failed"
    grep -qx 'open 0' out || fail "open: $(grep open out)"
    [ "$(grep -c '^record ' out)" = 100 ] || fail "records"
    ;;
use-mode)
    par
    "$agent" case.par -usemode 5 > out && fail "use mode 5 must fail"
    message 4453 | grep -q '5' || fail "no 4453"
    grep -q '^records' out && fail "data was read"
    ;;
empty)
    : > empty.dat
    par -e "s|^tests/neural/core/iris.dat|$work/empty.dat|"
    "$agent" case.par > out || fail "run failed"
    grep -qx 'records 0 progress 0' out || fail "$(grep records out)"
    [ "$(grep -c '^record ' out)" = 0 ] || fail "records printed"
    ;;
mpi)
    par
    "$agent" case.par > serial || fail "serial run failed"
    sed -n '1,70p' "$core/iris.dat" > part.dat.I0
    sed -n '71,120p' "$core/iris.dat" > part.dat.I1
    sed -n '121,150p' "$core/iris.dat" > part.dat.I2
    par -e "s|^tests/neural/core/iris.dat|$work/part.dat|"
    mpiexec -n 3 "$agentp" case.par -out task || fail "MPI run failed"
    grep -v '^record ' serial | grep -v '^records' > serial.head
    grep '^record ' serial > serial.records
    first=1
    for t in 0 1 2; do
        n=$(grep -c '^record ' task.$t)
        grep -v '^record ' task.$t | grep -v '^records' > head.$t
        awk -f "$core/numcmp.awk" serial.head head.$t || fail "task $t: limits differ"
        sed -n "${first},$((first + n - 1))p" serial.records > want.$t
        grep '^record ' task.$t > got.$t
        awk -f "$core/numcmp.awk" want.$t got.$t || fail "task $t: units differ"
        first=$((first + n))
    done
    [ "$first" = 151 ] || fail "the tasks read $((first - 1)) records"
    ;;
peer-outputs)
    [ -x /usr/bin/python3 ] || exit 77
    /usr/bin/python3 "$core/peer_neural.py" check
    exit $?
    ;;
*)
    fail "unknown case"
    ;;
esac
exit 0
