#!/bin/sh
# valgrind memcheck over a whole run: load, a fit, every output and the
# settings written, quit. Fails on any invalid access or definite leak;
# exits 77 (skipped) without valgrind.
#
#   reliability_memcheck.sh PROGRAM
set -u
PROGRAM=$1
case $PROGRAM in /*) ;; *) PROGRAM=$(pwd)/$PROGRAM ;; esac
SOURCE=${KURVO_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
if ! command -v valgrind >/dev/null 2>&1; then
    echo "valgrind not found: skipped"
    exit 77
fi
dir=$(mktemp -d "${TMPDIR:-/tmp}/kurvo_memcheck.XXXXXX") || exit 1
cd "$dir" || exit 1
awk 'BEGIN { for (i = 0; i <= 100; i++) { u = (i - 35) / 8; printf "%d %.7g\n", i, 200 / (sqrt(2 * 3.14159265358979) * 8) * exp(-0.5 * u * u) } }' > peak.txt
cp "$SOURCE/tests/e2e/reliability/memcheck.keys" input.keys
KURVOGRAPH=GD:HEADLESS KURVO_INPUT=input.keys KURVO_TRACE=trace.txt \
    timeout 600 valgrind -q --error-exitcode=99 --leak-check=full \
        --errors-for-leak-kinds=definite --show-leak-kinds=definite \
        "$PROGRAM" peak.txt > stdout.txt 2> valgrind.txt < /dev/null
status=$?
failures=0
fail() {
    echo "FAIL $*"
    failures=$((failures + 1))
}
[ "$status" = 0 ] || fail "exit code $status (99: memcheck found errors)"
[ "$(tail -n 1 trace.txt)" = "exit 0" ] || fail "the run did not end through Quit"
grep -q '^message' trace.txt && fail "unexpected $(grep '^message' trace.txt | head -n 1)"
grep -qx 'list 6' trace.txt || fail "the fit showed no parameters"
for f in peak.ps peak.plt peak.prn peak.pcx peak.tex peak.scr peak.krv werte.txt kurvo.cfg; do
    [ -s "$f" ] || fail "no $f"
done
if [ "$failures" -ne 0 ]; then
    echo "--- valgrind:"; head -n 60 valgrind.txt
    echo "--- trace:"; cat trace.txt
    echo "(kept in $dir)"
    exit 1
fi
rm -rf "$dir"
exit 0
