#!/usr/bin/env bash
# The MPI programs built with the address and undefined-behaviour
# sanitizers, run through the TCP matrix of every family (tests/hosts/
# tcp_matrix.sh) RUNS times; prints the clean runs of each family and keeps
# the log of every run that was not. Not a ctest entry: it builds a tree of
# its own and runs for a long time; run it beside other work to have the
# load the matrix is meant for.
#   sanitizer_matrix.sh SOURCE_DIR BUILD_DIR SANITIZER_BUILD_DIR [RUNS [FAMILY...]]
# BUILD_DIR is the ordinary build (serial programs, fixture tools, tmrun);
# SANITIZER_BUILD_DIR is made or brought up to date here.
set -u
SRC=$(cd "$1" && pwd)
BUILD=$(cd "$2" && pwd)
mkdir -p "$3"
SAN=$(cd "$3" && pwd)
RUNS=${4:-10}
shift $(($# < 4 ? $# : 4))
FAMILIES=${*:-descstat assoc seq tree dclus nclass npred nclus rbf}
PROGRAMS="zyrassocp zyrdescp zyrtreep zyrdclusp zyrnclassp zyrnpredp zyrnclusp zyrrbfp"
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
# shellcheck disable=SC2086,SC2015
cmake -S "$SRC" -B "$SAN" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZYR_WERROR=OFF \
    "-DCMAKE_CXX_FLAGS=$flags" "-DCMAKE_C_FLAGS=$flags" \
    "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined" \
    "-DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=address,undefined" >"$SAN/configure.log" 2>&1 &&
    cmake --build "$SAN" -j"${JOBS:-6}" --target $PROGRAMS >"$SAN/build.log" 2>&1 ||
    { tail -n 20 "$SAN/configure.log" "$SAN/build.log"; echo "FAILED: the sanitizer build"; exit 1; }
# The ordinary programs beside the sanitizer build's MPI programs; the
# matrix finds its fixture tools beside the programs' folder.
MIX=$SAN/matrix
rm -rf "$MIX"
mkdir -p "$MIX/bin"
for f in "$BUILD"/bin/*; do ln -s "$f" "$MIX/bin/"; done
for p in $PROGRAMS; do ln -sf "$SAN/bin/$p" "$MIX/bin/$p"; done
ln -s "$BUILD/tests" "$MIX/tests"
export ZYR_BIN_DIR=$MIX/bin ZYR_SOURCE_DIR=$SRC ZYR_BUILD_DIR=$BUILD
export OMPI_MCA_pml=ob1 OMPI_MCA_btl=self,vader,tcp OMPI_MCA_btl_vader_single_copy_mechanism=none
export OMPI_MCA_rmaps_base_oversubscribe=1 OMPI_ALLOW_RUN_AS_ROOT=1 OMPI_ALLOW_RUN_AS_ROOT_CONFIRM=1
# The MPI library keeps memory to the end on purpose: leaks are not looked at.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The families' checks read their fixtures relative to the source tree, as
# under ctest.
cd "$SRC" || exit 1
fail=0
for family in $FAMILIES; do
    clean=0
    for ((i = 1; i <= RUNS; i++)); do
        log=$SAN/matrix-$family-$i.log
        if timeout -k 10 1800 bash "$SRC/tests/hosts/tcp_matrix.sh" "$MIX/bin" "$SRC" "$family" \
            >"$log" 2>&1; then
            clean=$((clean + 1))
            rm -f "$log"
        else
            echo "$family run $i: not clean, see $log"
            fail=1
        fi
    done
    echo "$family: $clean of $RUNS runs of the TCP matrix clean"
done
exit $fail
