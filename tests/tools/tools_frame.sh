# Sourced by the test scripts of the small programs, with the script's
# arguments [MPIEXEC] CASE already taken: a work directory (the current
# directory, removed at exit), a failure count, and run_case, which runs
# the function case_NAME and turns the count into the exit status.
# Needs ZYR_BIN_DIR and ZYR_BUILD_DIR.

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK" || exit 2
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# same A B WHAT: A and B hold the same bytes.
same() {
    cmp -s "$1" "$2" || fail "$3: $1 and $2 differ"
}

# holds FILE TEXT WHAT: FILE holds exactly TEXT (printf format).
holds() {
    # shellcheck disable=SC2059
    printf "$2" >"$WORK/.expected"
    cmp -s "$1" "$WORK/.expected" || fail "$3: $1 is '$(od -c "$1" 2>&1 | head -5)'"
}

# kind_of PATH KIND [FILE]: PATH made a FIFO, device, socket, link,
# dangling link or directory; a link names "aside" (of the current
# directory, beside PATH), a copy of FILE. A FIFO gets a reader that holds
# it open for the whole run and keeps what it reads in "got"; READER is its
# process (empty for the other kinds).
kind_of() {
    rm -rf "$1" aside got
    READER=
    case $2 in
    FIFO)
        mkfifo "$1"
        timeout 60 cat "$1" >got &
        READER=$!
        ;;
    device) mknod "$1" c 1 3 ;;
    socket) python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$1" ;;
    link) cp "$3" aside && ln -s aside "$1" ;;
    dangling) ln -s aside "$1" ;;
    directory) mkdir "$1" ;;
    esac
}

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
