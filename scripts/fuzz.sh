#!/bin/sh
# Builds the fuzz targets of fuzz/ with clang's libFuzzer and the address
# and undefined-behaviour sanitizers (build dir build-fuzz), runs each for
# SECONDS (default: a long run) from its seed corpus fuzz/corpus/<target>/,
# all at once, and prints per target the executions and the findings.
# With WORKERS (default 1), each target runs in that many processes that
# share one corpus; its executions are their sum. FUZZ_TARGETS, when set,
# names the targets to run (blank-separated), all of them otherwise.
# The seeds are copied into a scratch directory: the source tree is never
# written. Exits non-zero on any finding. Findings are kept in
# build-fuzz/findings/<target>/.
set -e
cd "$(dirname "$0")/.."

# A long run: an hour.
seconds=${1:-3600}
workers=${2:-1}
# An input that takes longer than this (seconds) is a finding: every
# reader's time must be bounded by its input.
input_timeout=20
# Inputs beyond this many bytes teach nothing the small ones do not.
max_len=4096

if ! command -v clang++ >/dev/null 2>&1; then
    echo "fuzz.sh: clang++ is missing (scripts/install_deps.sh installs it)" >&2
    exit 1
fi

# A warning fails the build, as in the test command's builds.
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLOMEK_FUZZ=ON \
    -DLOMEK_BENCH=OFF -DLOMEK_WERROR=ON >/dev/null
cmake --build build-fuzz -j "${FUZZ_BUILD_JOBS:-8}" --target lomek_fuzz_all >/dev/null

targets=${FUZZ_TARGETS:-$(cd fuzz && ls ./*_fuzz.cc | sed 's|^\./||; s|_fuzz\.cc$||')}
for t in $targets; do
    if [ ! -f "fuzz/${t}_fuzz.cc" ]; then
        echo "fuzz.sh: no fuzz target $t (fuzz/${t}_fuzz.cc)" >&2
        exit 1
    fi
    if [ ! -d "fuzz/corpus/$t" ]; then
        echo "fuzz.sh: $t has no seed corpus fuzz/corpus/$t/" >&2
        exit 1
    fi
done
scratch=$(mktemp -d "${TMPDIR:-/tmp}/lomek_fuzz_run.XXXXXX")
scratch=$(cd "$scratch" && pwd)  # the targets change directory
# The targets write and sync small store files for every input: in memory
# (tmpfs) a sync costs nothing, on a disk it rules the speed.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    files=$(mktemp -d /dev/shm/lomek_fuzz_files.XXXXXX)
else
    files=$scratch/files
    mkdir "$files"
fi
trap 'rm -rf "$scratch" "$files"' EXIT
findings_dir=build-fuzz/findings
rm -rf "$findings_dir"

for t in $targets; do
    mkdir -p "$scratch/$t/corpus" "$scratch/$t/artifacts"
    cp fuzz/corpus/"$t"/* "$scratch/$t/corpus/"
    w=1
    while [ "$w" -le "$workers" ]; do
        mkdir -p "$files/$t/$w"
        (
            cd "$files/$t/$w"
            status=0
            TMPDIR="$files/$t/$w" "$OLDPWD/build-fuzz/fuzz/${t}_fuzz" \
                -max_total_time="$seconds" -timeout="$input_timeout" -max_len="$max_len" \
                -rss_limit_mb=2048 -print_final_stats=1 -close_fd_mask=1 \
                -artifact_prefix="$scratch/$t/artifacts/" "$scratch/$t/corpus" \
                >"$scratch/$t/out.$w" 2>&1 || status=$?
            echo "$status" >"$scratch/$t/status.$w"
        ) &
        w=$((w + 1))
    done
done
wait

# A timeout is a finding only when the input times out again, run alone:
# on a busy machine a whole fuzzing process can stall past the limit. Slow
# inputs (over ten seconds, under the limit) are kept, but are no finding.
# Every other artifact (a crash, a leak, a broken invariant) is a finding.
replay_times_out() {
    target=$1
    input=$2
    dir=$(mktemp -d "$files/replay.XXXXXX")
    replay_status=0
    (cd "$dir" && TMPDIR="$dir" "$OLDPWD/build-fuzz/fuzz/${target}_fuzz" -timeout="$input_timeout" \
        -rss_limit_mb=2048 "$input" >"$dir/out" 2>&1) || replay_status=$?
    rm -rf "$dir"
    [ "$replay_status" -ne 0 ]
}

failed=0
notes=
printf '%-16s %14s %9s\n' target executions findings
for t in $targets; do
    execs=0
    worker_failed=0
    w=1
    while [ "$w" -le "$workers" ]; do
        n=$(sed -n 's/^stat::number_of_executed_units: *//p' "$scratch/$t/out.$w" | tail -n 1)
        if [ -z "$n" ]; then
            execs='?'
        elif [ "$execs" != '?' ]; then
            execs=$((execs + n))
        fi
        # A worker that ended on a timeout is judged by the replay below.
        if [ "$(cat "$scratch/$t/status.$w")" -ne 0 ] &&
            ! grep -q '^==[0-9]*== ERROR: libFuzzer: timeout' "$scratch/$t/out.$w"; then
            worker_failed=1
            failed_out=$scratch/$t/out.$w
        fi
        w=$((w + 1))
    done
    found=0
    slow=0
    for a in "$scratch/$t/artifacts"/*; do
        [ -e "$a" ] || continue
        case $(basename "$a") in
            slow-unit-*) slow=$((slow + 1)) ;;
            timeout-*)
                if replay_times_out "$t" "$a"; then
                    found=$((found + 1))
                else
                    notes="$notes
fuzz.sh: $t: $(basename "$a") did not time out when run again alone: the process had stalled, no finding"
                fi
                ;;
            *) found=$((found + 1)) ;;
        esac
    done
    if [ "$found" -eq 0 ] && [ "$worker_failed" -ne 0 ]; then
        found=1
    fi
    if [ "$slow" -ne 0 ]; then
        notes="$notes
fuzz.sh: $t: $slow slow input(s), under the limit of $input_timeout s: kept in $findings_dir/$t/"
    fi
    printf '%-16s %14s %9s\n' "$t" "$execs" "$found"
    if [ "$found" -ne 0 ] || [ "$slow" -ne 0 ]; then
        mkdir -p "$findings_dir/$t"
        cp "$scratch/$t/artifacts"/* "$findings_dir/$t/" 2>/dev/null || true
        cat "$scratch/$t"/out.* >"$findings_dir/$t/fuzzer_output.txt"
    fi
    if [ "$found" -ne 0 ]; then
        failed=1
        echo "fuzz.sh: $t: see $findings_dir/$t/fuzzer_output.txt" >&2
        tail -n 40 "${failed_out:-$scratch/$t/out.1}" >&2
    fi
    failed_out=
done
if [ -n "$notes" ]; then
    echo "$notes" | sed '1d'
fi
if [ "$failed" -ne 0 ]; then
    echo "fuzz.sh: findings" >&2
    exit 1
fi
echo "fuzz.sh: no finding"
