# Sourced by the association test scripts: a work directory (the current
# directory, removed at exit), the count of failures, and run_case, which
# runs the function case_NAME and turns the count into the exit status.

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK" || exit 2
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# run_case NAME
run_case() {
    if ! declare -F "case_$1" >/dev/null; then
        echo "no case $1"
        exit 2
    fi
    "case_$1"
    if ((failures > 0)); then
        echo "$failures failure(s)"
        exit 1
    fi
    echo "ok"
}
