#!/bin/sh
# The checks of check_layers.sh on a small tree that breaks each rule once
# or more, beside includes and lists that keep them: each mode must fail and
# name exactly the offences below.
# Usage: layers_selftest.sh <check_layers.sh> <mode> <scratch dir>
set -u
check=$1
mode=$2
out=$3
rm -rf "$out"
tree=$out/tree
mkdir -p "$tree/kernel/base" "$tree/mining/m" "$tree/api/a" "$tree/tools/t" "$tree/cmake"

cat >"$tree/kernel/base/Low.h" <<'X'
#include "kernel/base/Other.h"
#include "api/core/ZYRBase.h"
X
cat >"$tree/kernel/base/Low.cpp" <<'X'
#include "kernel/base/Low.h"
#include "tests/support/Helper.h"
#include <mining/assoc/AssocUtil.h>
#include <vector>
X
cat >"$tree/kernel/base/Low_test.cpp" <<'X'
#include "tests/support/Helper.h"
#include "api/core/ZYRBase.h"
X
cat >"$tree/kernel/base/Unlisted.cpp" <<'X'
#include "kernel/base/Low.h"
X
cat >"$tree/mining/m/M.cpp" <<'X'
#include "api/core/ZYRBase.h"
#include "kernel/base/Low.h"
#include "Local.h"
  #  include "server/S.h"
X
cat >"$tree/api/a/A.h" <<'X'
#include "mining/m/M.h"
# include "runner/R.h"
X
cat >"$tree/tools/t/T.cpp" <<'X'
#include "server/S.h"
#include "tests/Helper.h"
X
: >"$tree/kernel/base/Named_test.cpp"
: >"$tree/kernel/base/Listed.cpp"
: >"$tree/kernel/base/Listed_test.cpp"
cat >"$tree/CMakeLists.txt" <<'X'
add_library(low SHARED kernel/base/Low.cpp kernel/base/Listed.cpp mining/m/M.cpp)
add_executable(t tools/t/T.cpp)
foreach(t Named)
    add_executable(${t}_test kernel/base/${t}_test.cpp)
endforeach()
X
cat >"$tree/cmake/Lists.cmake" <<'X'
file(GLOB_RECURSE more *.cpp)
X
cat >"$tree/kernel/CMakeLists.txt" <<'X'
add_subdirectory(base)
X
cat >"$tree/kernel/base/CMakeLists.txt" <<'X'
# Low_test.cpp
include(${CMAKE_CURRENT_SOURCE_DIR}/group.cmake)
foreach(g other)
    include(${g}.cmake)
endforeach()
file(GLOB all CONFIGURE_DEPENDS *.cpp)
list(FILTER all EXCLUDE REGEX "_test\\.cpp$")
X
: >"$tree/kernel/base/group.cmake"
: >"$tree/kernel/base/other.cmake"
: >"$tree/kernel/base/stray.cmake"
: >"$tree/mining/m/CMakeLists.txt"

case $mode in
includes)
    cat >"$out/expected" <<'X'
api/a/A.h:2: includes runner/R.h from a higher layer
kernel/base/Low.cpp:2: includes tests/support/Helper.h from a higher layer
kernel/base/Low.cpp:3: includes mining/assoc/AssocUtil.h from a higher layer
kernel/base/Low.h:2: includes api/core/ZYRBase.h from a higher layer
mining/m/M.cpp:4: includes server/S.h from a higher layer
tools/t/T.cpp:2: includes tests/Helper.h from a higher layer
X
    ;;
cmake)
    cat >"$out/expected" <<'X'
cmake/Lists.cmake:1:file(GLOB_RECURSE more *.cpp)
kernel/base/CMakeLists.txt:6:file(GLOB all CONFIGURE_DEPENDS *.cpp)
kernel/base/CMakeLists.txt:7:list(FILTER all EXCLUDE REGEX "_test\\.cpp$")
X
    ;;
sources)
    cat >"$out/expected" <<'X'
kernel/base/Listed_test.cpp: named in no CMake file
kernel/base/Unlisted.cpp: named in no CMake file
kernel: added by no CMakeLists.txt above it
kernel/base/stray.cmake: included by no CMake file
mining/m: added by no CMakeLists.txt above it
X
    ;;
*)
    echo "layers_selftest: unknown mode $mode" >&2
    exit 2
    ;;
esac

sh "$check" "$mode" "$tree" >"$out/actual" 2>"$out/stderr"
rc=$?
if [ "$rc" -ne 1 ]; then
    echo "FAIL ($mode): exit $rc on a tree that breaks the rules, expected 1" >&2
    cat "$out/stderr" >&2
    exit 1
fi
if ! diff -u "$out/expected" "$out/actual"; then
    echo "FAIL ($mode): the offences reported differ" >&2
    exit 1
fi
echo "layers $mode: ok"
