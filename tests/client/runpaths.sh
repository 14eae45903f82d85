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

# The dynamic sections of every ELF file, in one pass: "File: NAME" heads
# each file's section; other files give no section.
files=()
while IFS= read -r -d '' f; do files+=("$f"); done < <(find "$@" -maxdepth 1 -type f -print0)
((${#files[@]} > 0)) || { echo "FAIL: no program in $*" >&2; exit 1; }
readelf -d -W "${files[@]}" 2>/dev/null | awk '
    /^File: / { name = substr($0, 7); next }
    /\((NEEDED|RUNPATH|RPATH)\)/ {
        value = $0; sub(/.*\[/, "", value); sub(/\][[:space:]]*$/, "", value)
        tag = $2; gsub(/[()]/, "", tag)
        kind[name] = kind[name] tag "=" value " "
        if (tag != "NEEDED") print "path\t" name "\t" value
        seen[name] = 1
    }
    END { for (n in seen) print "kind\t" n "\t" kind[n] }' >"$T/dynamic"

# The run paths. The loader's search for a file depends only on its run
# path and the names it needs: one file of each such kind is run below.
declare -A kinds=()
while IFS=$'\t' read -r what f value; do
    if [[ $what == kind ]]; then
        [[ -n ${kinds[$value]:-} ]] || kinds[$value]=$f
        continue
    fi
    [[ $value == *: || $value == :* || $value == *::* ]] && fail "$f: empty element in [$value]"
    IFS=: read -r -a elements <<<"$value"
    for e in "${elements[@]}"; do
        [[ -z $e || $e == /* || $e == '$ORIGIN' || $e == '$ORIGIN/'* ]] ||
            fail "$f: relative element $e in [$value]"
    done
done <"$T/dynamic"
((${#kinds[@]} > 0)) || fail "no dynamic section in $*"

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
    echo "$failures failure(s)"
    exit 1
fi
echo "run paths: ${#files[@]} files (${#kinds[@]} kinds of programs and libraries) load nothing from their working directory"
