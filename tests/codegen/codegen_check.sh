#!/bin/sh
# Compile-and-run checks of generated source.
#   codegen_check.sh CASE SAMPLE_PROGRAM CC CXX SOURCE_DIR WORK_DIR
# Writes the case's source with the sample program, compares it with its
# golden copy where there is one, compiles it with the documented flags and
# checks what it prints.
set -eu

case_name=$1
sample=$2
cc=$3
cxx=$4
src=$5
work=$6/$case_name

rm -rf "$work"
mkdir -p "$work"
cd "$work"

fail() {
    echo "codegen_check $case_name: $*" >&2
    exit 1
}

# Compiles model.c with FLAGS into prog and runs it; the output goes to out.
build_and_run() {
    "$cc" -std=c99 -Wall -Werror "$@" -o prog || fail "compile failed: $*"
    ./prog >out || fail "program failed: $(cat out)"
}

expect_line() {
    grep -qxF -- "$1" out || fail "expected line '$1', got: $(cat out)"
}

export TZ=UTC
case $case_name in
classify)
    "$sample" classify model.c || fail "writing the model failed"
    cmp model.c "$src/tests/fixtures/results/codegen_classify.c" ||
        { diff -u "$src/tests/fixtures/results/codegen_classify.c" model.c >&2 || true; fail "differs from golden copy"; }
    build_and_run -DZYR_INCLUDE_CODE -DZYR_INCLUDE_MAIN model.c
    expect_line "predicted class is 'A'"
    expect_line "confidence = 50 percent"
    ;;
driver)
    "$sample" classify model.c || fail "writing the model failed"
    build_and_run -DZYR_INCLUDE_CODE -I. "$src/tests/codegen/driver_classify.c"
    expect_line "driver ok"
    ;;
predict)
    "$sample" predict model.c || fail "writing the model failed"
    build_and_run -DZYR_INCLUDE_CODE -DZYR_INCLUDE_MAIN model.c
    expect_line "predicted value is '2.5'"
    # Without ZYR_INCLUDE_CODE the file is a header: declarations only.
    printf '#include "model.c"\nint main(void) { struct ZYRModelInput in; in.age = 1.0; return in.age == 1.0 ? 0 : 1; }\n' >header_use.c
    build_and_run -I. header_use.c
    ;;
names)
    "$sample" names model.c || fail "writing the model failed"
    grep -qF '** Name of model =    x * / y' model.c || fail "model name not made safe for a comment"
    grep -qF '/* a"b? ?/ */' model.c || fail "field name not made safe for a comment"
    build_and_run -DZYR_INCLUDE_CODE -DZYR_INCLUDE_MAIN model.c
    expect_line "predicted class is 'A'"
    build_and_run -DZYR_INCLUDE_CODE -I. "$src/tests/codegen/driver_names.c"
    expect_line "driver ok"
    ;;
collide)
    "$sample" collide model.c || fail "writing the model failed"
    build_and_run -DZYR_INCLUDE_CODE -DZYR_INCLUDE_MAIN model.c
    build_and_run -DZYR_INCLUDE_CODE -I. "$src/tests/codegen/driver_collide.c"
    expect_line "driver ok"
    ;;
kit-c)
    "$sample" kit-c kit.c || fail "writing the program failed"
    build_and_run kit.c
    expect_line "kit total = 4"
    ;;
kit-cpp)
    "$sample" kit-cpp kit.cpp || fail "writing the program failed"
    "$cxx" -std=c++17 -Wall -Werror kit.cpp -o prog || fail "compile failed"
    ./prog >out || fail "program failed: $(cat out)"
    expect_line "kit total = 4"
    ;;
*)
    fail "unknown case"
    ;;
esac
echo "codegen_check $case_name: ok"
