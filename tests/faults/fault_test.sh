#!/bin/sh
# Fault injection over one store operation: runs it once to count its I/O
# points (N) and to learn the files it writes, then once per point n = 1..N
# with the n-th point failing (ENOSPC, or EIO for every third point), each
# time on a fresh copy of the same store, and checks after each run:
#   - every statistics file, lesson copy and dictionary is byte for byte
#     the one before or the one the unfailed run wrote, whole;
#   - when any of them is the one before although the unfailed run changed
#     it, the user is told: a message names the file, or the process
#     stopped with a non-zero status after its stop line;
#   - nothing reports success over such a file: the operation does not
#     say it is done and the log holds no DONE line for it.
# "!synchro" replaces its files together: after each point every file is
# the unfailed run's or every file is the one before, the process is still
# up (status 0, the driver's last line written), and when the files are the
# ones before, a box has said that nothing has been changed.
# The journal is append-only: its lines must be the unfailed run's lines
# in order with some missing, and a missing line must have been told.
# Prints "<operation>: <survived> of <N> points survived"; exits non-zero
# when any point is not survived.
#
# usage: fault_test.sh DRIVER SHIM OPERATION
set -u
absolute() { (cd "$(dirname "$1")" && echo "$(pwd)/$(basename "$1")"); }
driver=$(absolute "$1")
shim=$(absolute "$2")
op=$3

work=$(mktemp -d "${TMPDIR:-/tmp}/lomek_faults.XXXXXX")
trap 'rm -rf "$work"' EXIT

run_driver() {  # dir operation [environment...]
    dir=$1
    what=$2
    shift 2
    (cd "$dir" && env LD_PRELOAD="$shim" LOMEK_FAULT_DEFER=1 "$@" "$driver" "$what" >driver_out 2>driver_err)
}

# A set-up run that must succeed.
setup_driver() {  # dir operation
    if ! run_driver "$1" "$2" || ! grep -q "^$2: done" "$1/driver_out"; then
        echo "fault_test: the set-up $2 failed in $1" >&2
        cat "$1/driver_out" "$1/driver_err" >&2
        exit 1
    fi
}

# The store: two lessons of a few entries, built by an unfailed start-up,
# then one recording so that the statistics carry history.
seed=$work/seed
mkdir -p "$seed/lessons"
cat >"$seed/lomek.conf" <<'CONF'
Path_idx1 :> ./IDX1 <:
Which_lesson :>
   lessons/german.txt
   lessons/spanish.txt
<:
CONF
printf '!# de1\n# der Hund * Q1 animal\nQ> der Hund\nR> the dog\n# die Katze *\nQ> die Katze\nR> the cat\n##el gato *es1\n# das Haus *\nQ> das Haus\nR> the house\n' \
    >"$seed/lessons/german.txt"
printf '!# es1\n# el perro *\nQ> el perro\nR> the dog\n# el gato *\nQ> el gato\nR> the cat\n' \
    >"$seed/lessons/spanish.txt"
setup_driver "$seed" rebuild
setup_driver "$seed" record
rm -f "$seed"/driver_out "$seed"/driver_err "$seed"/lomek_log "$seed"/lomek_journal "$seed"/lomek.lock
# Start-up compares whole seconds of modification: the store is made an
# hour old, and every copy of it keeps its times, so that only a lesson
# changed below is newer than its copy.
find "$seed" -exec touch -d '1 hour ago' {} +

# The store before the operation.
before=$work/before
cp -Rp "$seed" "$before"
case $op in
rebuild)
    # A lesson changed since the last start: its copy and statistics file
    # are made again.
    printf '# der Vogel *\nQ> der Vogel\nR> the bird\n' >>"$before/lessons/german.txt"
    ;;
synchro)
    # The other store: the same lessons with more answers.
    other=$work/other
    cp -Rp "$seed" "$other"
    setup_driver "$other" record
    mkdir "$before/other"
    cp "$other"/IDX1/idx1_* "$before/other/"
    ;;
esac

# The files whose content is checked, relative to a store directory.
checked_files() {  # dir
    (cd "$1" && for f in IDX1/* CPY/* lomek_dico; do
        [ -f "$f" ] || continue
        case $f in
        *.tmp??????) ;;
        *) echo "$f" ;;
        esac
    done)
}

after=$work/after
cp -Rp "$before" "$after"
run_driver "$after" "$op" LOMEK_FAULT_COUNT="$work/count" LOMEK_FAULT_LOG="$work/points"
if ! grep -q "^$op: \(done\|returned\)" "$after/driver_out"; then
    echo "$op: the unfailed run did not succeed" >&2
    cat "$after/driver_out" "$after/driver_err" >&2
    exit 1
fi

# A power cut after the operation keeps what it did: every file renamed
# into place, and the journal created, is followed by a sync of its
# directory.
synced_after() {  # first-point directory: a sync of directory after point first
    awk -v from="$1" -v dir="$2" '$1 > from && ($2 == "fsync" || $2 == "fdatasync") && $3 == dir { found = 1 }
                                  END { exit !found }' "$work/points"
}
unsynced=""
while read -r at call target; do
    case $call in rename*) ;; *) continue ;; esac
    dir=$(cd "$after" && cd "$(dirname "$target")" && pwd -P)
    synced_after "$at" "$dir" || unsynced="$unsynced $target"
done <"$work/points"
if [ "$op" = journal ]; then
    at=$(awk '$2 ~ /^open/ && $3 ~ /lomek_journal$/ { print $1; exit }' "$work/points")
    [ -n "$at" ] && ! synced_after "$at" "$(cd "$after" && pwd -P)" && unsynced="$unsynced lomek_journal (created)"
fi
if [ -n "$unsynced" ]; then
    echo "$op: no sync of the directory after:$unsynced" >&2
    exit 1
fi
points=$(cat "$work/count")
files=$( (checked_files "$before"; checked_files "$after") | sort -u)

survived=0
n=1
while [ "$n" -le "$points" ]; do
    run=$work/run
    rm -rf "$run" "$work/trace"
    cp -Rp "$before" "$run"
    errno=ENOSPC
    [ $((n % 3)) -eq 0 ] && errno=EIO
    run_driver "$run" "$op" LOMEK_FAULT_AT="$n" LOMEK_FAULT_ERRNO="$errno" LOMEK_FAULT_TRACE="$work/trace"
    status=$?
    point=$(cat "$work/trace" 2>/dev/null)
    told=$(cat "$run/driver_out" "$run/driver_err")
    fault=""
    new_files=0
    old_files=0
    for f in $files; do
        if [ -f "$after/$f" ] && [ -f "$run/$f" ] && cmp -s "$after/$f" "$run/$f"; then
            # the new file
            if [ ! -f "$before/$f" ] || ! cmp -s "$before/$f" "$after/$f"; then
                new_files=$((new_files + 1))
            fi
            continue
        fi
        if [ ! -f "$after/$f" ] && [ ! -f "$run/$f" ]; then
            continue  # removed, as the unfailed run removes it
        fi
        if [ -f "$before/$f" ] && [ -f "$run/$f" ] && cmp -s "$before/$f" "$run/$f"; then
            old=yes
        elif [ ! -f "$before/$f" ] && [ ! -f "$run/$f" ]; then
            old=yes
        else
            fault="$fault $f damaged;"
            continue
        fi
        # The old file where the unfailed run wrote a new one. A stop
        # (non-zero status, its line last on standard output) leaves the
        # files after the one it names untouched.
        old_files=$((old_files + 1))
        name=$(basename "$f")
        stop_line=$(grep -v "^$op: " "$run/driver_out" | tail -n 1)
        if [ "$status" -ne 0 ] && [ -n "$stop_line" ]; then
            :
        elif [ "$op" = synchro ]; then
            :  # told for the whole run below
        else
            case $told in
            *"$name"*) ;;
            *) fault="$fault $f left old, nothing names it;" ;;
            esac
        fi
        if grep -q "^$op: done" "$run/driver_out"; then
            fault="$fault $f left old, the operation says it is done;"
        fi
        if grep ' DONE ' "$run/lomek_log" 2>/dev/null | grep -qv 'NOT DONE'; then
            fault="$fault $f left old, the log says DONE;"
        fi
    done
    if [ "$op" = synchro ]; then
        if [ "$status" -ne 0 ] || ! grep -q "^$op: " "$run/driver_out"; then
            fault="$fault the process did not stay up;"
        fi
        if [ "$new_files" -gt 0 ] && [ "$old_files" -gt 0 ]; then
            fault="$fault $new_files files new and $old_files left old;"
        fi
        case $told in
        *"Every statistics file and lesson copy is as it was."*) ;;
        *) [ "$old_files" -eq 0 ] || fault="$fault files left old, no box says so;" ;;
        esac
    fi
    if [ "$op" = journal ]; then
        # D lines carry the time of day: compared without it.
        mask='s/^\(D	[^	]*	\)[^	]*/\1/'
        sed "$mask" "$after/lomek_journal" >"$work/journal_new"
        sed "$mask" "$run/lomek_journal" 2>/dev/null >"$work/journal_run"
        if ! awk 'NR == FNR { want[++n] = $0; next }
                  { while (i < n && want[++i] != $0) {} if (want[i] != $0) bad = 1 }
                  END { exit bad }' "$work/journal_new" "$work/journal_run"; then
            fault="$fault lomek_journal holds a line the unfailed run does not;"
        else
            # Lines lost: a C line of a statistics file that was not
            # replaced (and was told) is rightly missing, and so is the
            # outcome of a recording that did not say it is done; any other
            # must be told as a journal line that could not be written.
            lost=$(grep -vxF -f "$work/journal_run" "$work/journal_new" 2>/dev/null)
            [ -s "$work/journal_run" ] || lost=$(cat "$work/journal_new")
            echo "$lost" | while IFS= read -r line; do
                [ -n "$line" ] || continue
                case $line in
                C*)
                    name=$(basename "$(echo "$line" | cut -f 2)")
                    case $told in *"$name"*) continue ;; esac
                    ;;
                O*)
                    grep -q "^$op: done" "$run/driver_out" || continue
                    ;;
                esac
                case $told in *lomek_journal*) continue ;; esac
                echo lost
            done >"$work/lost_untold"
            if [ -s "$work/lost_untold" ]; then
                fault="$fault lomek_journal lost lines, nothing names it;"
            fi
        fi
    fi
    if [ -z "$fault" ]; then
        survived=$((survived + 1))
    else
        echo "$op: point $n ($point, $errno, status $status) not survived:$fault" >&2
        sed 's/^/    /' "$run/driver_out" "$run/driver_err" >&2
    fi
    n=$((n + 1))
done
echo "$op: $survived of $points points survived"
[ "$survived" -eq "$points" ]
