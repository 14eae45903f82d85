#!/usr/bin/env bash
# No program or library of the given directories loads code from the
# directory it is run in: every element of every run path is absolute or
# starts at $ORIGIN (none empty, none relative), and from a directory that
# every user may write, which holds copies of the system libraries each one
# loads, every one still loads them from where the loader's trusted paths
# find them (the loader reports a library it found through an empty
# element by its bare name).
# runpaths.sh DIRECTORY...
set -uo pipefail
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

files=()
for dir in "$@"; do
    while IFS= read -r -d '' f; do
        [[ $(head -c 4 "$f" 2>/dev/null | od -An -c | tr -d ' ') == 177ELF ]] && files+=("$f")
    done < <(find "$dir" -maxdepth 1 -type f -print0)
done
((${#files[@]} > 0)) || { echo "FAIL: no program in $*" >&2; exit 1; }

# The run paths. The loader's search for a file depends only on its run
# path and the names it needs: one file of each such kind is run below.
declare -A kinds=()
for f in "${files[@]}"; do
    dynamic=$(readelf -d "$f" 2>/dev/null)
    kind=$(sed -n 's/.*(\(NEEDED\|RUNPATH\|RPATH\)).*\[\(.*\)\]$/\1=\2/p' <<<"$dynamic" | tr '\n' ' ')
    [[ -n ${kinds[$kind]:-} ]] || kinds[$kind]=$f
    while IFS= read -r path; do
        IFS=: read -r -a elements <<<"$path:"
        [[ $path == *: || $path == :* || $path == *::* ]] && fail "$f: empty element in [$path]"
        for e in "${elements[@]}"; do
            [[ -z $e || $e == /* || $e == '$ORIGIN' || $e == '$ORIGIN/'* ]] ||
                fail "$f: relative element $e in [$path]"
        done
    done < <(sed -n 's/.*(R\(UN\)\{0,1\}PATH).*\[\(.*\)\]$/\2/p' <<<"$dynamic")
done

# The planted directory: a copy of each library the programs load from
# outside the directories given.
planted="$T/planted"
mkdir -p "$planted"
chmod 1777 "$T" "$planted"
for f in "${kinds[@]}"; do
    ldd "$f" 2>/dev/null
done | sed -n 's/^[[:space:]]*\([^ ]*\) => \(\/[^ ]*\) (.*/\1 \2/p' | sort -u >"$T/libs"
while read -r name path; do
    [[ -e $planted/$name ]] || cp "$path" "$planted/$name"
done <"$T/libs"
[[ -s $T/libs ]] || fail "no library found to plant"

# What each one loads, without the load addresses, run from / and from the
# planted directory: the same.
loads() { (cd "$1" && LD_LIBRARY_PATH= ldd "$2" 2>&1 | sed 's/ (0x[0-9a-f]*)$//'); }
for f in "${kinds[@]}"; do
    [[ $(loads "$planted" "$f") == "$(loads / "$f")" ]] ||
        fail "$f loads from the working directory: $(diff <(loads / "$f") <(loads "$planted" "$f") | head -4)"
done

if ((failures > 0)); then
    echo "$failures failure(s) in ${#files[@]} files"
    exit 1
fi
echo "run paths: ${#files[@]} programs and libraries (${#kinds[@]} kinds) load nothing from their working directory"
