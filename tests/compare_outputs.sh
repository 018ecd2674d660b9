#!/bin/sh
# Runs every end-to-end case and every example through two builds of the
# program and compares everything they leave behind, byte for byte.
#
#   compare_outputs.sh OLD_PROGRAM NEW_PROGRAM
#
# A program may also be named by its build directory (DIR/kurvo is run).
# Each program needs its stroke fonts and help file beside it, as in a build
# tree. Two sets of runs:
#   e2e       every tests/e2e/*/CASE.keys with its .args, .env, .setup and
#             .check, as run_e2e.sh runs it (the .expect is not needed: the
#             two runs are compared with each other instead)
#   examples  every data file of examples/ read from the command line (with
#             the switches tests/compare/examples.list gives it) and then
#             written in every output form by tests/compare/outputs.keys
# A case runs once with each program in the same scratch directory path (so
# names shown on the screen agree), and every file left there is compared:
# the trace, standard output and error, snapshots, outputs, settings. So are
# the exit codes of the program, of the .setup and of the .check. Masked is
# the creation date and time in the header of a graphic file; the few
# snapshots that show what changes from run to run (free memory, the screen
# saver's random places) are named in tests/compare/varies.list and only
# checked to exist on both sides.
#
# Prints the first difference with a short diff and one line for every
# further one, then a summary line. Exit 0 when all is equal, 1 on any
# difference (the directories are kept and named), 2 when it cannot run.
# KURVO_COMPARE_KEEP=1 keeps the directories always; KURVO_COMPARE_ONLY=TEXT
# runs only the cases whose name contains TEXT.
set -u
if [ $# -ne 2 ]; then
    echo "usage: $0 OLD_PROGRAM NEW_PROGRAM" >&2
    exit 2
fi
SOURCE=${KURVO_SOURCE_DIR:-$(cd "$(dirname "$0")/.." && pwd)}

# An absolute path to the program itself.
ProgramPath() {
    p=$1
    [ -d "$p" ] && p=$p/kurvo
    case $p in /*) ;; *) p=$(pwd)/$p ;; esac
    if [ ! -f "$p" ] || [ ! -x "$p" ]; then
        echo "not a program: $1" >&2
        return 1
    fi
    echo "$p"
}
OLD=$(ProgramPath "$1") || exit 2
NEW=$(ProgramPath "$2") || exit 2
for p in "$OLD" "$NEW"; do
    cfg="$(dirname "$p")/$(basename "$p").cfg"
    [ -e "$cfg" ] && echo "note: $cfg exists and is read by every case"
done

work=$(mktemp -d "${TMPDIR:-/tmp}/kurvo_compare.XXXXXX") || exit 2
mkdir "$work/old" "$work/new" "$work/run" || exit 2

# ------------------------------------------------------------------ runs

# One e2e case in directory DIR: run_e2e.sh's steps. The exit codes and the
# output of .setup and .check go to STATUS, outside the directory.
RunE2e() { # PROGRAM CASE DIR STATUS
    (
        PROGRAM=$1
        CASE=$2
        dir=$3
        status=$4
        export SOURCE PROGRAM
        mkdir "$dir" && cp "$CASE.keys" "$dir/input.keys" && cd "$dir" || exit 1
        TRACE=$dir/trace.txt
        STDOUT=$dir/stdout.txt
        if [ -f "$CASE.setup" ]; then
            sh -e "$CASE.setup" >>"$status" 2>&1
            echo "setup $?" >>"$status"
        fi
        if [ -f "$CASE.env" ]; then
            set -a
            # shellcheck source=/dev/null
            . "$CASE.env"
            set +a
        fi
        args=
        [ -f "$CASE.args" ] && args=$(head -n 1 "$CASE.args")
        eval "set -- $args"
        KURVOGRAPH=${KURVO_E2E_GRAPH:-GD:HEADLESS}
        export KURVOGRAPH
        KURVO_INPUT=$dir/input.keys KURVO_TRACE=$TRACE \
            timeout 120 "$PROGRAM" "$@" >"$STDOUT" 2>"$dir/stderr.txt" </dev/null
        EXIT=$?
        echo "exit $EXIT" >>"$status"
        export EXIT TRACE STDOUT
        touch "$TRACE"
        if [ -f "$CASE.check" ]; then
            sh -e "$CASE.check" >>"$status" 2>&1
            echo "check $?" >>"$status"
        fi
    )
}

# One example in directory DIR: read from the command line, then every output.
RunExample() { # PROGRAM FILE DIR STATUS
    (
        PROGRAM=$1
        file=$2
        dir=$3
        status=$4
        name=$(basename "$file")
        mkdir "$dir" && cp "$file" "$dir/" && cp "$SOURCE/tests/compare/outputs.keys" "$dir/input.keys" &&
            cd "$dir" || exit 1
        switches=$(awk -v n="$name" '$1 == n { $1 = ""; print; exit }' "$SOURCE/tests/compare/examples.list")
        # The switches are plain words.
        # shellcheck disable=SC2086
        set -- "$name" $switches
        KURVOGRAPH=GD:HEADLESS KURVO_INPUT=$dir/input.keys KURVO_TRACE=$dir/trace.txt \
            timeout 120 "$PROGRAM" "$@" >stdout.txt 2>stderr.txt </dev/null
        echo "exit $?" >>"$status"
    )
}

# Runs case ID with both programs in the same path, $work/run/ID, and moves
# each result to $work/old/ID and $work/new/ID.
RunBoth() { # KIND SOURCEFILE ID
    for side in old new; do
        [ $side = old ] && program=$OLD || program=$NEW
        : >"$work/$side/$3.status"
        if [ "$1" = e2e ]; then
            RunE2e "$program" "$2" "$work/run/$3" "$work/$side/$3.status"
        else
            RunExample "$program" "$2" "$work/run/$3" "$work/$side/$3.status"
        fi
        mv "$work/run/$3" "$work/$side/$3" 2>/dev/null || mkdir -p "$work/$side/$3"
    done
}

Wanted() {
    [ -z "${KURVO_COMPARE_ONLY:-}" ] && return 0
    case $1 in *"$KURVO_COMPARE_ONLY"*) return 0 ;; esac
    return 1
}

cases=0
for keys in "$SOURCE"/tests/e2e/*/*.keys; do
    case=${keys%.keys}
    id="e2e_$(basename "$(dirname "$case")")_$(basename "$case")"
    Wanted "$id" || continue
    RunBoth e2e "$case" "$id"
    cases=$((cases + 1))
done
for file in "$SOURCE"/examples/*; do
    name=$(basename "$file")
    case $name in README.md|*.py|*.keys) continue ;; esac
    [ -f "$file" ] || continue
    id="examples_$name"
    Wanted "$id" || continue
    RunBoth example "$file" "$id"
    cases=$((cases + 1))
done

# ------------------------------------------------------------ comparison

# A graphic file with the date and time of its header lines masked; any
# other file as it is.
Masked() { # FILE
    if head -n 1 "$1" | grep -q '^Kurvo graphicfile'; then
        sed -e '2,3s/^\(! DATE = \)[A-Za-z]* [0-9]*\.[0-9]*\.[0-9]*/\1(date)/' \
            -e '2,3s/^\(! TIME = \)[0-9]*:[0-9]*:[0-9]*/\1(time)/' "$1"
    else
        cat "$1"
    fi
}

IsText() { # FILE: empty or without NUL bytes and valid as grep sees it
    [ ! -s "$1" ] || grep -qI '' "$1"
}

files=0
varying=0
differences=0
# Reports one difference: the first in full, the others one line each.
Differs() { # ID WHAT OLD NEW
    differences=$((differences + 1))
    if [ $differences -eq 1 ]; then
        echo "DIFFERENT: $1: $2"
        if IsText "$3" && IsText "$4"; then
            diff -u --label "old/$1/$2" --label "new/$1/$2" "$3" "$4" | head -n 24
        else
            cmp "$3" "$4"
            cmp -l "$3" "$4" 2>/dev/null | head -n 5 | sed 's/^/  byte, old, new (octal): /'
        fi
    else
        [ $differences -le 50 ] && echo "DIFFERENT: $1: $2"
        [ $differences -eq 51 ] && echo "(further differences not listed)"
    fi
}

for status in "$work"/old/*.status; do
    id=$(basename "$status" .status)
    old=$work/old/$id
    new=$work/new/$id
    if ! cmp -s "$status" "$new.status"; then
        Differs "$id" "(exit codes, .setup and .check output)" "$status" "$new.status"
    fi
    (cd "$old" && find . -mindepth 1 -printf '%y %P\n' | LC_ALL=C sort) >"$work/list.old"
    (cd "$new" && find . -mindepth 1 -printf '%y %P\n' | LC_ALL=C sort) >"$work/list.new"
    if ! cmp -s "$work/list.old" "$work/list.new"; then
        Differs "$id" "(the files left in the directory)" "$work/list.old" "$work/list.new"
    fi
    # The patterns of this case's files that vary between runs.
    patterns=$(awk -v id="$id" '$1 == id { print $2 }' "$SOURCE/tests/compare/varies.list")
    while IFS= read -r entry; do
        case $entry in 'f '*) ;; *) continue ;; esac
        path=${entry#f }
        [ -f "$new/$path" ] || continue
        varies=0
        set -f
        for pattern in $patterns; do
            # shellcheck disable=SC2254
            case $path in $pattern) varies=1 ;; esac
        done
        set +f
        if [ $varies = 1 ]; then
            varying=$((varying + 1))
            continue
        fi
        files=$((files + 1))
        cmp -s "$old/$path" "$new/$path" && continue
        Masked "$old/$path" >"$work/masked.old"
        Masked "$new/$path" >"$work/masked.new"
        cmp -s "$work/masked.old" "$work/masked.new" && continue
        Differs "$id" "$path" "$old/$path" "$new/$path"
    done <"$work/list.old"
done
rm -f "$work/list.old" "$work/list.new" "$work/masked.old" "$work/masked.new"
rmdir "$work/run" 2>/dev/null

if [ $differences -ne 0 ]; then
    echo "compare_outputs: $differences difference(s) in $cases cases, $files files compared," \
         "$varying varying ones only found (old $OLD, new $NEW; kept in $work)"
    exit 1
fi
echo "compare_outputs: $cases cases, $files files compared, all equal" \
     "($varying that vary between runs only found)"
if [ "${KURVO_COMPARE_KEEP:-0}" = 1 ]; then
    echo "kept in $work"
else
    rm -rf "$work"
fi
exit 0
