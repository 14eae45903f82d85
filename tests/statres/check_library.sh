#!/usr/bin/env bash
# The statistics result library needs the trace library and neither the
# kernel library nor an MPI library; a program built on it alone loads
# neither of those either.
#   check_library.sh LIBRARY PROGRAM
set -u
library=$1
program=$2
passed=0
failed=0
check() {
    if eval "$2"; then
        passed=$((passed + 1))
    else
        echo "$1"
        failed=$((failed + 1))
    fi
}
needed=$(readelf -d "$library" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
check "$library does not need libzyrtrace.so" "grep -qx libzyrtrace.so <<<\"\$needed\""
check "$library needs the kernel or MPI" "! grep -Eq 'libzyrkern|mpi' <<<\"\$needed\""
loaded=$(ldd "$program")
check "$program does not load libzyrstatres.so" "grep -q libzyrstatres.so <<<\"\$loaded\""
check "$program loads the kernel or MPI" "! grep -Eq 'libzyrkern|mpi' <<<\"\$loaded\""
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
