# Sourced (sh or bash) by the test scripts that read what each task of an
# MPI job printed. The launcher may cut the tasks' joint streams anywhere and put
# another task's lines in between, so each task's own stream is read from
# the file that the launcher writes for it (mpiexec --output-filename DIR).
#   once_on_each DIR N STREAM PATTERN
#       true when each of the tasks 0 .. N-1 has exactly one line matching
#       the extended regular expression PATTERN on its STREAM (stdout or
#       stderr); otherwise prints the counts, task by task
#   task_file DIR N K STREAM
#       the file of task K's STREAM of a job of N tasks (the launcher pads
#       the ranks of its file names to one width: rank.07 of 64 tasks)
#   task_stream DIR N STREAM
#       the tasks' STREAMs one after the other, in rank order

task_file() {
    _w=$(($2 - 1))
    printf "%s/1/rank.%0${#_w}d/%s" "$1" "$3" "$4"
}

task_stream() {
    _k=0
    while [ "$_k" -lt "$2" ]; do
        cat "$(task_file "$1" "$2" "$_k" "$3")" 2>/dev/null
        _k=$((_k + 1))
    done
}

once_on_each() {
    _k=0
    _counts=""
    _ok=0
    while [ "$_k" -lt "$2" ]; do
        _n=$(cat "$(task_file "$1" "$2" "$_k" "$3")" 2>/dev/null | grep -c -E -- "$4")
        _counts="$_counts $_n"
        [ "$_n" = 1 ] || _ok=1
        _k=$((_k + 1))
    done
    [ $_ok = 0 ] || echo "lines '$4' on $3 of the tasks:$_counts"
    return $_ok
}
