#!/bin/sh
# The task network is the one owner of MPI: no C or C++ source of the tree
# names an MPI call, constant or type, or includes <mpi.h>, except the
# network's MPI body (kernel/base/ZYRDMPI_mpi.cpp) and the programs under
# tests/ that check MPI itself. Build trees (a folder holding CMakeCache.txt)
# and hidden folders are not searched.
# Usage: net_boundary.sh <source tree> [<expected offender>...]
# With expected offenders, succeeds when exactly those files offend (the
# check of the check itself).
set -u
root=$1
shift
expected=$(for f in "$@"; do echo "$f"; done | sort)

offenders=$(
    cd "$root" || exit 2
    for top in *; do
        [ -d "$top" ] || continue
        [ -e "$top/CMakeCache.txt" ] && continue
        [ "$top" = tests ] && continue
        grep -rlE --include='*.c' --include='*.cc' --include='*.cpp' --include='*.h' \
            --include='*.hpp' --include='*.x' \
            '(^|[^A-Za-z0-9_])MPI_|<mpi\.h>' "$top"
    done | grep -vx 'kernel/base/ZYRDMPI_mpi.cpp' | sort
)

if [ "$offenders" = "$expected" ]; then
    exit 0
fi
echo "Sources that talk to MPI outside the task network:"
for f in $offenders; do
    grep -nE '(^|[^A-Za-z0-9_])MPI_|<mpi\.h>' "$root/$f" | sed "s|^|$f:|"
done
if [ -n "$expected" ]; then
    echo "expected offenders:" $expected
fi
exit 1
