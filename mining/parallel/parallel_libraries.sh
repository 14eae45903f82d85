#!/bin/sh
# Checks the two builds of the parallel runtime: the serial one links the
# serial kernel and no MPI, the MPI one the MPI kernel, whose task network
# links MPI, and neither holds code of a mining program.
set -eu
lib=$1
fail=0
needed() { readelf -d "$lib/$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'; }

needed libzyrparallel.so | grep -qx 'libzyrkern.so' ||
    { echo "libzyrparallel.so does not link libzyrkern.so"; fail=1; }
if needed libzyrparallel.so | grep -q 'mpi\|libzyrkernp'; then
    echo "libzyrparallel.so links MPI"; fail=1
fi
needed libzyrparallelp.so | grep -qx 'libzyrkernp.so' ||
    { echo "libzyrparallelp.so does not link libzyrkernp.so"; fail=1; }
needed libzyrkernp.so | grep -q 'libmpi\.so' ||
    { echo "libzyrkernp.so, the kernel of libzyrparallelp.so, does not link the MPI library"; fail=1; }
if needed libzyrkern.so | grep -q 'mpi'; then
    echo "libzyrkern.so, the kernel of libzyrparallel.so, links MPI"; fail=1
fi
for l in libzyrparallel.so libzyrparallelp.so; do
    n=$(nm -DC --defined-only "$lib/$l" | grep -c 'Apriori\|HashTree\|DbStat\|ItemHash\|Sequence' || true)
    if [ "$n" != 0 ]; then
        echo "$l defines $n symbols of the association program"; fail=1
    fi
done
[ $fail = 0 ] && echo "parallel runtime libraries as expected"
exit $fail
