# The measurement of one run for the scaling benchmarks of the MPI programs
# (sourced, not run; POSIX sh, so that sh and bash scripts can use it).
#
# timed_run DIR TASKS PROGRAM ARG...: runs PROGRAM once, as it is (TASKS 0) or
# as an MPI job of TASKS tasks (${ZYR_MPIEXEC:-mpiexec}), every task under its
# own /usr/bin/time, bounded by ${ZYR_BENCH_BOUND:-1800} seconds; the output
# goes to DIR/out. Prints "WALL CPU RSS LOAD": wall seconds of the run, CPU
# seconds of all its tasks, the peak resident set of each task in MiB in task
# order (joined by ","), the 1-minute load average before it. Returns the
# run's status.
timed_run() {
    local dir=$1 tasks=$2 load t0 t1 rc=0 k
    shift 2
    rm -f "$dir"/time.*
    load=$(cut -d' ' -f1 /proc/loadavg)
    t0=$(date +%s.%N)
    if [ "$tasks" -eq 0 ]; then
        timeout "${ZYR_BENCH_BOUND:-1800}" /usr/bin/time -f "%U %S %M" -o "$dir/time.0" \
            "$@" >"$dir/out" 2>&1 || rc=$?
    else
        timeout "${ZYR_BENCH_BOUND:-1800}" "${ZYR_MPIEXEC:-mpiexec}" -n "$tasks" /bin/sh -c \
            'exec /usr/bin/time -f "%U %S %M" -o "$0.$OMPI_COMM_WORLD_RANK" "$@"' "$dir/time" \
            "$@" >"$dir/out" 2>&1 || rc=$?
    fi
    t1=$(date +%s.%N)
    [ "$rc" -eq 0 ] || return "$rc"
    k=0
    while [ "$k" -lt "$tasks" ] || [ "$k" -eq 0 ]; do
        cat "$dir/time.$k"
        k=$((k + 1))
    done | awk -v t0="$t0" -v t1="$t1" -v l="$load" '
        { cpu += $1 + $2; rss = rss (NR > 1 ? "," : "") int($3 / 1024) }
        END { printf "%.2f %.2f %s %s\n", t1 - t0, cpu, rss, l }'
}
