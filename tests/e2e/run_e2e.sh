#!/bin/sh
# Runs the program headless on one key script in a fresh directory and
# checks what it did.
#
#   run_e2e.sh PROGRAM CASE
#
# CASE is a path without extension; the files beside it:
#   CASE.keys    the input script (required; may be empty)
#   CASE.args    optional: the command line, one line, in shell words
#   CASE.env     optional: VARIABLE=VALUE lines for the program's environment
#                (e.g. KURVO_MOUSE=1)
#   CASE.setup   optional: shell commands run in the fresh directory first
#                ($SOURCE is the source tree, $PROGRAM the program)
#   CASE.expect  optional: one check a line, in any mix:
#                  TEXT          a trace line; all such lines must appear in
#                                this order (others may come between them)
#                  !TEXT         no trace line equals TEXT
#                  @exit N       the exit code
#                  @file NAME    the file exists (and is not empty)
#                  @nofile NAME  the file does not exist
#                  @stdout TEXT  standard output has a line containing TEXT
#                  @nostdout TEXT no line of standard output contains TEXT
#                  @last TEXT    the last trace line
#                  # ...         a comment
#   CASE.check   optional: shell commands run in the directory afterwards
#                under sh -e; a non-zero status fails the case ($EXIT, $TRACE,
#                $STDOUT, $PROGRAM and KURVOGRAPH set, for further runs)
# The directory is kept and named on failure. KURVO_E2E_KEEP=1 keeps it always.
set -u
PROGRAM=$1
CASE=$2
SOURCE=${KURVO_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
export SOURCE PROGRAM

name=$(basename "$CASE")
# Settings beside the program are read when the fresh directory has none.
programCfg="$(dirname "$PROGRAM")/$(basename "$PROGRAM").cfg"
[ -e "$programCfg" ] && echo "note: $programCfg exists and is read by every case"
dir=$(mktemp -d "${TMPDIR:-/tmp}/kurvo_e2e_${name}.XXXXXX") || exit 1
TRACE=$dir/trace.txt
STDOUT=$dir/stdout.txt
cp "$CASE.keys" "$dir/input.keys" || exit 1
cd "$dir" || exit 1

if [ -f "$CASE.setup" ]; then
    if ! sh -e "$CASE.setup"; then
        echo "FAIL $name: setup failed (in $dir)"
        exit 1
    fi
fi

if [ -f "$CASE.env" ]; then
    set -a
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
export EXIT TRACE STDOUT
touch "$TRACE"

failures=0
fail() {
    echo "FAIL $name: $*"
    failures=$((failures + 1))
}

# The ordered trace lines, then the other checks.
if [ -f "$CASE.expect" ]; then
    position=0
    while IFS= read -r line || [ -n "$line" ]; do
        case $line in
        ''|'#'*) ;;
        '@exit '*)
            [ "$EXIT" = "${line#@exit }" ] || fail "exit code $EXIT, expected ${line#@exit }" ;;
        '@file '*)
            [ -s "${line#@file }" ] || fail "no file ${line#@file }" ;;
        '@nofile '*)
            [ ! -e "${line#@nofile }" ] || fail "unexpected file ${line#@nofile }" ;;
        '@stdout '*)
            grep -qF -- "${line#@stdout }" "$STDOUT" || fail "standard output lacks: ${line#@stdout }" ;;
        '@nostdout '*)
            ! grep -qF -- "${line#@nostdout }" "$STDOUT" || fail "standard output has: ${line#@nostdout }" ;;
        '@last '*)
            [ "$(tail -n 1 "$TRACE")" = "${line#@last }" ] || fail "last trace line is '$(tail -n 1 "$TRACE")', expected '${line#@last }'" ;;
        '!'*)
            ! grep -qxF -- "${line#!}" "$TRACE" || fail "trace has: ${line#!}" ;;
        *)
            # The next occurrence after the previous match.
            found=$(tail -n "+$((position + 1))" "$TRACE" | grep -nxF -m 1 -- "$line" | cut -d: -f1)
            if [ -z "$found" ]; then
                fail "trace lacks (in order): $line"
            else
                position=$((position + found))
            fi ;;
        esac
    done <"$CASE.expect"
fi

if [ -f "$CASE.check" ]; then
    sh -e "$CASE.check" || fail "check failed"
fi

if [ "$failures" -ne 0 ]; then
    echo "--- trace ($TRACE):"
    cat "$TRACE"
    echo "--- standard output:"
    cat "$STDOUT"
    echo "--- standard error:"
    head -n 20 "$dir/stderr.txt"
    echo "(kept in $dir)"
    exit 1
fi
[ "${KURVO_E2E_KEEP:-0}" = 1 ] && echo "kept in $dir" || rm -rf "$dir"
exit 0
