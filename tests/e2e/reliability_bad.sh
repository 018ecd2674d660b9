#!/bin/sh
# Loads every file of tests/bad/ (and a few made here: lines of 100 000
# characters, a graphic file of 20 000 curve blocks, names with control
# characters) through the scripted interface, one run each. Every case
# checks the message or what was loaded, that the curves already there
# survive a refused load, and that the program goes on: the main menu opens
# afterwards.
#
#   reliability_bad.sh PROGRAM
set -u
PROGRAM=$1
case $PROGRAM in /*) ;; *) PROGRAM=$(pwd)/$PROGRAM ;; esac
SOURCE=${KURVO_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
dir=$(mktemp -d "${TMPDIR:-/tmp}/kurvo_bad.XXXXXX") || exit 1
cp "$SOURCE"/tests/bad/* "$dir"/ || exit 1
cd "$dir" || exit 1

# The big ones.
awk 'BEGIN {
    printf "1 2\n"; s = ""; for (i = 0; i < 100000; i++) s = s "7"; print s; printf "3 4\n5 6\n"
}' > longline.txt
awk 'BEGIN { printf "1 2\n"; for (i = 0; i < 25000; i++) printf "1 2 "; printf "\n3 4\n5 6\n" }' > longnumbers.txt
awk 'BEGIN { for (i = 0; i < 100000; i++) printf "x"; printf "\n" }' > longjunk.txt
awk 'BEGIN { printf "Kurvo graphicfile\r\n"; for (i = 0; i < 20000; i++) printf "! CURVE = ON\r\n%d 1\r\n%d 2\r\n", i, i + 1 }' > blocks.krv
printf '1 2\n2 3\n3 5\n' > good.txt
control=$(printf 'con\001trol.txt')
printf '1 1\n2 4\n3 9\n4 16\n' > "$control"

failures=0
fail() {
    echo "FAIL $*"
    failures=$((failures + 1))
}

# run KEYS ARGS...: one headless run of the program in this directory.
run() {
    printf "$1" > input.keys
    shift
    rm -f trace.txt out.krv
    KURVOGRAPH=GD:HEADLESS KURVO_INPUT=input.keys KURVO_TRACE=trace.txt \
        timeout 120 "$PROGRAM" "$@" > stdout.txt 2> stderr.txt < /dev/null
    status=$?
    touch trace.txt
    [ "$status" -ge 124 ] && fail "$case: ended by signal or timeout ($status)"
    grep -q 'AddressSanitizer\|runtime error' stderr.txt && fail "$case: sanitizer report"
}

# in_order LINE...: the trace has these lines in this order.
in_order() {
    position=0
    for line in "$@"; do
        found=$(tail -n "+$((position + 1))" trace.txt | grep -nxF -m 1 -- "$line" | cut -d: -f1)
        if [ -z "$found" ]; then
            fail "$case: trace lacks (in order): $line"
            echo "--- trace:"; cat trace.txt
            return
        fi
        position=$((position + found))
    done
}

# points N: the number of data lines of curve N in out.krv (0 if absent).
points() {
    awk -v want="$1" '/^! CURVE/ { n++; next } /^!/ { next } n == want { c++ } END { print c + 0 }' out.krv 2>/dev/null || echo 0
}
curves() { grep -c '^! CURVE' out.krv 2>/dev/null || echo 0; }

# Loads F onto good.txt with F3, then writes the plot with F8 and opens the
# main menu. EXPECT: "message TEXT" (refused; good.txt stays alone) or
# "loaded N" (one new curve of N points), "ask" answers yes first.
onto_good() {
    case=$1; expect=$2; answer=${3:-}
    keys="key F3\nkey Enter\nkey Up\ntext $1\nkey Enter\n"
    [ -n "$answer" ] && keys="${keys}key j\n"
    case $expect in message*) keys="${keys}key Enter\n" ;; esac
    keys="${keys}key F8\nkey Up\ntext out.krv\nkey Enter\nkey Enter\nkey Esc\n"
    run "$keys" good.txt
    case $expect in
    message*)
        in_order "entered $1" "$expect" "entered out.krv" "dialog Ausgabe...                  (F-2)"
        [ "$(curves)" = 1 ] && [ "$(points 1)" = 3 ] || fail "$case: the curve of good.txt changed ($(curves) curves)" ;;
    loaded*)
        in_order "entered $1" "entered out.krv" "beep" "dialog Ausgabe...                  (F-2)"
        grep -q '^message' trace.txt && fail "$case: unexpected $(grep '^message' trace.txt)"
        n=${expect#loaded }
        [ "$(curves)" = 2 ] && [ "$(points 1)" = 3 ] && [ "$(points 2)" = "$n" ] ||
            fail "$case: expected good.txt and $n points, got $(curves) curves of $(points 1) and $(points 2)" ;;
    replaced*)
        # A graphic file replaces the table once the question is answered.
        in_order "entered $1" "ask Sollen die alten Daten gelöscht werden ?" "answer yes" \
            "entered out.krv" "beep" "dialog Ausgabe...                  (F-2)"
        [ "$(curves)" = 1 ] && [ "$(points 1)" = "${expect#replaced }" ] ||
            fail "$case: expected one curve of ${expect#replaced } points, got $(curves) curves" ;;
    esac
}

# Loads the start file ARGS... of the command line into an empty table;
# EXPECT as above but "loaded N" means N curves ("loaded N points P": the
# first of P points); then the main menu.
at_start() {
    case=$1; expect=$2; shift 2
    points=
    case $expect in *' points '*) points=${expect##* }; expect=${expect% points *} ;; esac
    keys=""
    case $expect in
    message*) keys="key Enter\nkey Space\nkey Enter\nkey Esc\n" ;;
    loaded*) keys="key F8\nkey Up\ntext out.krv\nkey Enter\nkey Enter\nkey Esc\n" ;;
    esac
    run "$keys" "$@"
    case $expect in
    message*) in_order "$expect" "dialog Ausgabe...                  (F-2)" ;;
    loaded*)
        in_order "entered out.krv" "beep" "dialog Ausgabe...                  (F-2)"
        [ "$(curves)" = "${expect#loaded }" ] || fail "$case: $(curves) curves, expected ${expect#loaded }"
        [ -z "$points" ] || [ "$(points 1)" = "$points" ] || fail "$case: $(points 1) points, expected $points" ;;
    esac
}

onto_good empty.txt "message Weniger als zwei Werte!"
onto_good onevalue.txt "message Weniger als zwei Werte!"
onto_good comments.txt "message Weniger als zwei Werte!"
onto_good longjunk.txt "message Weniger als zwei Werte!"
onto_good junk.bin "message Ungültiger Zahlenwert bei Punkt 1"
# Beyond the range of a single float: refused rather than stored as infinity.
onto_good huge.txt "message Ungültiger Zahlenwert in Zeile 1"
onto_good missing.txt "message missing.txt  existiert nicht!"
# Not-a-number and infinity texts are no number tokens: their lines are skipped.
onto_good nan.txt "loaded 4"
onto_good nul.txt "loaded 21"
onto_good controls.txt "loaded 23"
# Only the first 255 characters of a line count.
onto_good longline.txt "loaded 3"
onto_good longnumbers.txt "loaded 4"
# Header lines it cannot use are passed over.
onto_good wrongheader.krv "replaced 3" yes

at_start truncated.uni "message Kein UNI-File!" truncated.uni /U
at_start wrongheader.nnn "message Kein Spektrum-File (2093 Bytes)!" wrongheader.nnn /N
at_start truncated.krv "message Weniger als zwei Werte!" truncated.krv /G
at_start header_only.krv "message Weniger als zwei Werte!" header_only.krv
at_start blocks.krv "message Zu viele Kurven" blocks.krv
# A trailing part of a value is ignored; values no single float holds refuse the file.
at_start truncated.sgl "loaded 1 points 5" truncated.sgl /S
at_start huge.dbl "message Ungültiger Zahlenwert bei Punkt 3" huge.dbl /D
at_start nan.dbl "message Ungültiger Zahlenwert bei Punkt 2" nan.dbl /D
at_start control "loaded 1 points 4" "$control"
# A missing name with a terminal escape in it: named in the message, and the
# escape reaches the trace as a visible character, never as itself.
case=control-missing
run "key Enter\nkey Space\nkey Enter\nkey Esc\n" "$(printf 'no\033[2Jfile.txt')"
grep -q '^message no.\{1,3\}\[2Jfile\.txt  existiert nicht!$' trace.txt || fail "$case: no message naming the file"
grep -q "$(printf '\033')" trace.txt && fail "$case: the escape reached the trace"
in_order "dialog Ausgabe...                  (F-2)"

if [ "$failures" -ne 0 ]; then
    echo "(kept in $dir)"
    exit 1
fi
rm -rf "$dir"
exit 0
