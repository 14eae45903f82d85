#!/bin/sh
# Checks how the kernel libraries are split: the serial kernel links the
# trace library and no MPI, the MPI kernel links MPI, and the message
# service lives only in the trace library.
set -eu
lib=$1
fail=0
needed() { readelf -d "$lib/$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'; }

if ! needed libzyrkern.so | grep -qx 'libzyrtrace.so'; then
    echo "libzyrkern.so does not link libzyrtrace.so"; fail=1
fi
if needed libzyrkern.so | grep -q 'mpi'; then
    echo "libzyrkern.so links an MPI library"; fail=1
fi
if ! needed libzyrkernp.so | grep -q 'libmpi\.so'; then
    echo "libzyrkernp.so does not link the MPI library"; fail=1
fi
n=$(nm -D --defined-only "$lib/libzyrkern.so" | grep -c ZYRMsg || true)
if [ "$n" != 0 ]; then
    echo "libzyrkern.so defines $n ZYRMsg symbols"; fail=1
fi
if ! nm -D --defined-only "$lib/libzyrtrace.so" | grep -q ZYRMsg; then
    echo "libzyrtrace.so defines no ZYRMsg symbol"; fail=1
fi
[ $fail = 0 ] && echo "library split as expected"
exit $fail
