#!/bin/sh
# Every writer onto a file system that runs full: the program runs with a
# file size limit (RLIMIT_FSIZE, SIGXFSZ ignored, so a write past it fails
# with EFBIG as on a full disk). Each writer must report the write error,
# give no completion beep, keep every curve (the screen is the same before
# and after), leave no temporary file behind, keep the previous file where
# it writes through a temporary name (graphic file, value table,
# configuration), and the program must go on (the main menu opens).
#
#   reliability_full.sh PROGRAM
set -u
PROGRAM=$1
case $PROGRAM in /*) ;; *) PROGRAM=$(pwd)/$PROGRAM ;; esac
if ! command -v prlimit >/dev/null 2>&1; then
    echo "prlimit not found (util-linux): skipped"
    exit 77
fi
dir=$(mktemp -d "${TMPDIR:-/tmp}/kurvo_full.XXXXXX") || exit 1
cd "$dir" || exit 1
# 1000 points: every output is well over the limit, a screenshot under it.
awk 'BEGIN { for (i = 1; i <= 1000; i++) printf "%d %.4f\n", i, sin(i / 50) * 100 + i / 10 }' > mess.txt
limit=12000
# The files of this test itself, as a pattern for grep.
ours='files\..*\|input\.keys\|std...\.txt\|trace\.txt\|.*\.png\|old\.bak'

failures=0
fail() {
    echo "FAIL $*"
    failures=$((failures + 1))
}

# writer NAME FILE KEEPS KEYS [LIMIT [FROM]]: runs KEYS with the limit; FILE
# is the output file (made beforehand with old content); KEEPS is "keeps"
# when the old content must survive. The checks look at the trace from the
# line FROM on (default: the name entered). The screen is compared unless
# the limit is too small for a screenshot or LIMIT ends in "c" (the command
# leaves the cross-hair on).
writer() {
    name=$1 file=$2 keeps=$3 keys=$4 size=${5:-$limit} from=${6:-"entered $2"}
    printf 'old content of %s\n' "$file" > "$file"
    cp "$file" old.bak
    rm -f trace.txt before.png after.png
    ls -A | grep -vx "$ours" > files.before
    snaps="snap before.png\n"
    case $size in *c) snaps=""; size=${size%c} ;; esac
    [ "$size" -lt 8000 ] && snaps=""
    printf "${snaps}${keys}" > input.keys
    [ -n "$snaps" ] && printf 'snap after.png\n' >> input.keys
    printf 'key Enter\nkey Esc\n' >> input.keys
    sh -c 'trap "" XFSZ; exec prlimit --fsize="$0" "$@"' "$size" \
        env KURVOGRAPH=GD:HEADLESS KURVO_INPUT=input.keys KURVO_TRACE=trace.txt \
        timeout 120 "$PROGRAM" mess.txt > stdout.txt 2> stderr.txt < /dev/null
    status=$?
    [ "$status" = 2 ] || fail "$name: exit code $status (expected 2, the script used up)"
    entered=$(grep -nxF -m 1 "$from" trace.txt | cut -d: -f1)
    if [ -z "$entered" ]; then
        fail "$name: the trace lacks: $from"
        cat trace.txt
        return
    fi
    after=$(tail -n "+$entered" trace.txt)
    echo "$after" | grep -qxF "message Schreibfehler auf Diskette/Platte" ||
        fail "$name: no write error message: $(echo "$after" | grep '^message' | head -n 1)"
    echo "$after" | grep -qxF beep && fail "$name: completion beep after a failed write"
    echo "$after" | grep -qxF "dialog Ausgabe...                  (F-2)" ||
        fail "$name: the main menu did not open afterwards"
    if [ -n "$snaps" ]; then
        cmp -s before.png after.png || fail "$name: the plot changed (curves lost?)"
    fi
    if [ "$keeps" = keeps ]; then
        cmp -s "$file" old.bak || fail "$name: the previous $file was not kept"
    fi
    ls -A | grep -vx "$ours" > files.after
    extra=$(grep -vxF -f files.before files.after || true)
    [ -z "$extra" ] || fail "$name: left behind: $extra"
    if [ "$failures" -ne 0 ]; then
        echo "--- trace of $name:"
        cat trace.txt
    fi
}

# Answers "j" to "Datei existiert. Überschreiben ?", Enter closes the message.
writer postscript mess.ps replaces 'key F2\nkey o\nkey Enter\nkey Enter\nkey j\nkey Enter\n'
writer hpgl mess.plt replaces 'key F2\nkey P\nkey P\nkey Enter\nkey j\nkey Enter\n'
writer pcl mess.prn replaces 'key F2\nkey D\nkey D\nkey Enter\nkey j\nkey Enter\n'
# "Druckertyp:" PCX-File (the third entry of its list).
writer pcx mess.prn replaces 'key F2\nkey D\nkey t\nkey Down\nkey Down\nkey Enter\nkey D\nkey Enter\nkey j\nkey Enter\n'
writer latex mess.tex replaces 'key F2\nkey T\nkey X\nkey Enter\nkey j\nkey Enter\n'
writer cad mess.scr replaces 'key F2\nkey s\nkey F\nkey Enter\nkey j\nkey Enter\n'
writer graphic out.krv keeps 'key F8\nkey Up\ntext out.krv\nkey Enter\nkey j\nkey Enter\n'
# The first and the last point of the curve, then the name.
writer values vals.txt keeps 'key F2\nkey A\nkey Enter\nkey End\nkey Enter\nkey Up\ntext vals.txt\nkey Enter\nkey j\nkey Enter\n' ${limit}c
# The settings (1150 bytes): "Einstellung speichern" in the Quit dialog.
writer settings kurvo.cfg keeps 'key F10\nkey Down\nkey Down\nkey Enter\nkey Enter\nkey Esc\n' 1000 "dialog Quit"

if [ "$failures" -ne 0 ]; then
    echo "(kept in $dir)"
    exit 1
fi
rm -rf "$dir"
exit 0
