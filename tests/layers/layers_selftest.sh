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

# The tree program: stage folders, a file and a folder of sources astray,
# and includes of the layers above it and of headers that are not there.
case $mode in
tree-*)
    t=$tree/mining/tree
    mkdir -p "$t/data" "$t/growth" "$t/loose" "$t/model/testdata"
    : >"$t/CMakeLists.txt"
    : >"$t/zyrtree.msg"
    : >"$t/notes.txt"
    : >"$t/data/CMakeLists.txt"
    : >"$t/growth/CMakeLists.txt"
    : >"$t/model/CMakeLists.txt"
    : >"$t/model/testdata/reference.txt"
    cat >"$t/Stray.cpp" <<'X'
#include "mining/tree/data/A.h"
X
    cat >"$t/data/A.h" <<'X'
#include "kernel/base/Low.h"
#include "api/core/ZYRBase.h"
X
    cat >"$t/data/A_test.cpp" <<'X'
#include "mining/tree/data/A.h"
#include "tests/support/Helper.h"
#include <tools/t/T.h>
X
    cat >"$t/growth/G.cpp" <<'X'
#include "mining/tree/data/A.h"
#include "mining/tree/A.h"
  # include "runner/R.h"
#include "mining/m/M.h"
X
    cat >"$t/loose/L.h" <<'X'
#include "mining/tree/data/A.h"
X
    cat >"$tree/tools/t/U.cpp" <<'X'
#include "mining/tree/data/A.h"
#include "mining/tree/growth/Gone.h"
X
    ;;
esac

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
tree-top)
    cat >"$out/expected" <<'X'
mining/tree/Stray.cpp: at the top of mining/tree, outside the stage folders
mining/tree/notes.txt: at the top of mining/tree, outside the stage folders
mining/tree/loose: sources without a CMakeLists.txt of their own
X
    ;;
tree-includes)
    cat >"$out/expected" <<'X'
mining/tree/data/A.h:2: includes api/core/ZYRBase.h above the tree program
mining/tree/data/A_test.cpp:3: includes tools/t/T.h above the tree program
mining/tree/growth/G.cpp:2: includes mining/tree/A.h, which is no file
mining/tree/growth/G.cpp:3: includes runner/R.h above the tree program
tools/t/U.cpp:2: includes mining/tree/growth/Gone.h, which is no file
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
