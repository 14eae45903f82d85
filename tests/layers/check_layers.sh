#!/bin/sh
# The house rules of the tree that a compiler does not check.
#   check_layers.sh includes <top>  every include points down the layers:
#                                   platform/ and kernel/ at the ground;
#                                   mining/, stats/, prep/, api/ and resaccess/
#                                   above them; server/, runner/ and tools/ on
#                                   top; tests/ and examples/ (and the unit
#                                   tests beside the code) over everything
#   check_layers.sh cmake <top>     sources are listed by name: no GLOB and no
#                                   list(FILTER ... REGEX) in any CMakeLists.txt
#                                   or in cmake/
#   check_layers.sh sources <top>   every source file of the product folders is
#                                   named in a CMake file of the tree (X.cpp
#                                   may be named X, a unit test X_test.cpp X),
#                                   every folder with a CMakeLists.txt is added
#                                   and every other CMake file included
#   check_layers.sh tree-top <top>  the tree program keeps its files in stage
#                                   folders: at the top of mining/tree only its
#                                   CMakeLists.txt and zyrtree.msg, and every
#                                   folder below with sources has a
#                                   CMakeLists.txt of its own
#   check_layers.sh tree-includes <top>
#                                   nothing under mining/tree (its unit tests,
#                                   benchmarks and MPI checks too) includes
#                                   api/, server/, runner/ or tools/, and every
#                                   include of a mining/tree/ header anywhere
#                                   names a file that is there
# Each offence is one line on standard output; exit 1 when there is one.
set -eu
mode=$1
top=$2
cd "$top"

product="platform kernel mining stats prep api resaccess server runner tools"
present() {
    for d in "$@"; do
        [ -d "$d" ] && printf '%s\n' "$d"
    done
    return 0
}
# includes_of <folder>...: every include of the C and C++ sources below the
# folders, one line "<file> <line> <included path>" each.
includes_of() {
    find "$@" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.c' -o -name '*.cpp' \
        -o -name '*.cpp.in' -o -name '*.h.in' -o -name '*.x' \) | LC_ALL=C sort |
        xargs awk '
        /^[ \t]*#[ \t]*include[ \t]*["<]/ {
            target = $0
            sub(/^[ \t]*#[ \t]*include[ \t]*["<]/, "", target)
            sub(/[">].*$/, "", target)
            print FILENAME, FNR, target
        }'
}

case $mode in
includes)
    dirs=$(present $product tests examples)
    [ -n "$dirs" ] || exit 0
    # shellcheck disable=SC2086
    includes_of $dirs | awk '
        function layer(dir) {
            if (dir == "platform" || dir == "kernel") return 0
            if (dir == "mining" || dir == "stats" || dir == "prep" || dir == "api" ||
                dir == "resaccess") return 1
            if (dir == "server" || dir == "runner" || dir == "tools") return 2
            if (dir == "tests" || dir == "examples") return 3
            return -1
        }
        {
            own = $1
            sub(/\/.*$/, "", own)
            # Unit tests and their helpers beside the code belong to the tests.
            if ($1 ~ /(_test|_bench|_mpicheck)\.cpp$/ || $1 ~ /(TestSupport|_test_support)\.h$/)
                own = "tests"
            if (index($3, "/") == 0) next
            dir = $3
            sub(/\/.*$/, "", dir)
            if (layer(dir) > layer(own)) {
                printf "%s:%d: includes %s from a higher layer\n", $1, $2, $3
                bad = 1
            }
        }
        END { exit bad }'
    ;;
cmake)
    dirs=$(present $product tests examples)
    # shellcheck disable=SC2086
    files=$( ([ -f CMakeLists.txt ] && echo CMakeLists.txt
        [ -d cmake ] && find cmake -name '*.cmake'
        [ -n "$dirs" ] && find $dirs -path '*/fixtures' -prune -o -name CMakeLists.txt -print) |
        LC_ALL=C sort)
    [ -n "$files" ] || exit 0
    # shellcheck disable=SC2086
    if grep -nE 'GLOB|FILTER[^)]*REGEX' $files; then
        exit 1
    fi
    ;;
sources)
    dirs=$(present $product)
    [ -n "$dirs" ] || exit 0
    # shellcheck disable=SC2086
    lists=$( ([ -f CMakeLists.txt ] && echo CMakeLists.txt
        find $(present $product tests examples) -path '*/fixtures' -prune -o \
            \( -name CMakeLists.txt -o -name '*.cmake' \) -print) |
        LC_ALL=C sort)
    bad=0
    # One pass over the lists, then each source file looked up in what they
    # name, so that the check stays fast on a loaded machine. A list may
    # name a file without its .cpp, a unit test without its _test.cpp:
    # "names" holds every word of the lists and the tail of a word after
    # any dot (X.cpp in dir/X.cpp or ${d}.X.cpp), "bases" every word that
    # a blank, a parenthesis or the line's end follows.
    # shellcheck disable=SC2086
    if ! find $dirs -type f \( -name '*.c' -o -name '*.cpp' \) | LC_ALL=C sort |
        awk 'FILENAME != "-" {
                line = $0
                while (match(line, /[A-Za-z0-9_.]+/)) {
                    w = substr(line, RSTART, RLENGTH)
                    after = substr(line, RSTART + RLENGTH, 1)
                    names[w] = 1
                    s = w
                    while ((i = index(s, ".")) > 0) {
                        s = substr(s, i + 1)
                        names[s] = 1
                    }
                    if (after == "" || after ~ /[ \t\r)]/)
                        bases[w] = 1
                    line = substr(line, RSTART + RLENGTH)
                }
                next
            }
            {
                n = $0
                sub(/.*\//, "", n)
                b = n
                sub(/\.c(pp)?$/, "", b)
                st = b
                if (!sub(/_test$/, "", st))
                    st = ""
                if (!(n in names) && !(b in bases) && (st == "" || !(st in bases))) {
                    print $0 ": named in no CMake file"
                    bad = 1
                }
            }
            END { exit bad }' $lists -; then
        bad=1
    fi
    # Every folder with a CMakeLists.txt is added by its parent's, every
    # other CMake file is included by name.
    # shellcheck disable=SC2086
    for f in $lists; do
        case $f in
        ./CMakeLists.txt | CMakeLists.txt) ;;
        */CMakeLists.txt)
            dir=${f%/CMakeLists.txt}
            dir=${dir#./}
            case $dir in
            */*) parent=${dir%/*}/CMakeLists.txt ;;
            *) parent=CMakeLists.txt ;;
            esac
            leaf=${dir##*/}
            if [ ! -f "$parent" ] ||
                ! grep -qE "(add_subdirectory|foreach)\\(([^)]* )?$leaf[ )]" "$parent"; then
                echo "$dir: added by no CMakeLists.txt above it"
                bad=1
            fi
            ;;
        *.cmake)
            # by the CMake files of its own folder
            name=$(printf '%s' "${f##*/}" | sed 's/\.cmake$//')
            here=$(ls "${f%/*}"/CMakeLists.txt "${f%/*}"/*.cmake 2>/dev/null)
            if ! grep -qE "include\(.*(^|[^A-Za-z0-9_])$name(\.cmake|[^A-Za-z0-9_]|\$)" $here &&
                ! grep -qE "foreach\(.*[[:space:]]$name([[:space:])]|\$)" $here; then
                echo "${f#./}: included by no CMake file"
                bad=1
            fi
            ;;
        esac
    done
    exit $bad
    ;;
tree-top)
    [ -d mining/tree ] || exit 0
    bad=0
    for f in $(find mining/tree -mindepth 1 -maxdepth 1 ! -type d | LC_ALL=C sort); do
        case ${f##*/} in
        CMakeLists.txt | zyrtree.msg) ;;
        *)
            echo "$f: at the top of mining/tree, outside the stage folders"
            bad=1
            ;;
        esac
    done
    for d in $(find mining/tree -mindepth 1 -type d | LC_ALL=C sort); do
        if [ ! -f "$d/CMakeLists.txt" ] &&
            find "$d" -maxdepth 1 -type f \( -name '*.h' -o -name '*.c' -o -name '*.cpp' \) |
            grep -q .; then
            echo "$d: sources without a CMakeLists.txt of their own"
            bad=1
        fi
    done
    exit $bad
    ;;
tree-includes)
    dirs=$(present $product tests examples)
    [ -n "$dirs" ] || exit 0
    # shellcheck disable=SC2086
    includes_of $dirs | awk '
        {
            dir = $3
            sub(/\/.*$/, "", dir)
            if ($1 ~ /^mining\/tree\// &&
                (dir == "api" || dir == "server" || dir == "runner" || dir == "tools")) {
                printf "%s:%d: includes %s above the tree program\n", $1, $2, $3
                bad = 1
            }
            if ($3 ~ /^mining\/tree\//) {
                if ((getline line < $3) < 0) {
                    printf "%s:%d: includes %s, which is no file\n", $1, $2, $3
                    bad = 1
                }
                close($3)
            }
        }
        END { exit bad }'
    ;;
*)
    echo "usage: check_layers.sh includes|cmake|sources|tree-top|tree-includes <top>" >&2
    exit 2
    ;;
esac
