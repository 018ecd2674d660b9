#!/bin/sh
# Installs the build into a temporary prefix and runs the installed programs
# headless from a fresh directory: they must find their help file and their
# stroke fonts in ../share/kurvo, with no settings beside them.
#
#   install.sh BUILD_DIR SOURCE_DIR
set -u
BUILD=$(cd "$1" && pwd) || exit 1
SOURCE=$(cd "$2" && pwd) || exit 1
dir=$(mktemp -d "${TMPDIR:-/tmp}/kurvo_install.XXXXXX") || exit 1
prefix=$dir/prefix
failures=0
fail() {
    echo "FAIL install: $*"
    failures=$((failures + 1))
}

if ! cmake --install "$BUILD" --prefix "$prefix" >"$dir/install.log" 2>&1; then
    cat "$dir/install.log"
    echo "FAIL install: cmake --install failed (in $dir)"
    exit 1
fi

share=$prefix/share/kurvo
for f in bin/kurvo bin/kurvo286 share/kurvo/kurvo.hlp share/kurvo/kurvo286.hlp \
         share/kurvo/TRIP.chr share/kurvo/LITT.chr share/kurvo/SANS.chr share/kurvo/GOTH.chr \
         share/kurvo/SCRI.chr share/kurvo/SIMP.chr share/kurvo/TSCR.chr share/kurvo/LCOM.chr \
         share/kurvo/EURO.chr share/kurvo/BOLD.chr share/man/man1/kurvo.1 \
         share/texmf/tex/latex/kurvo/emlines2.sty; do
    [ -s "$prefix/$f" ] || fail "not installed: $f"
done
# Nothing but the programs in bin/.
extra=$(ls "$prefix/bin" | grep -vx -e kurvo -e kurvo286)
[ -z "$extra" ] || fail "more than the programs in bin/: $extra"

# Every file the installed README links to (its screenshots) is installed
# at that place relative to it.
doc=$prefix/share/doc/kurvo
links=$(grep -o '](\([^)]*\))' "$doc/README.md" | sed 's/^](//; s/)$//' | grep -v -e '^[a-z]*:' -e '^#')
[ -n "$links" ] || fail "the installed README links to no file: the check shows nothing"
for link in $links; do
    [ -s "$doc/$link" ] || fail "the installed README links to $link, which is not installed"
done

# The manual page formats without a warning.
if command -v groff >/dev/null 2>&1; then
    warnings=$(groff -man -Tutf8 -ww -z "$prefix/share/man/man1/kurvo.1" 2>&1)
    [ -z "$warnings" ] || fail "manual page: $warnings"
fi

# The GNU forms need no graphics and no display.
out=$(env -u DISPLAY -u WAYLAND_DISPLAY KURVOGRAPH= "$prefix/bin/kurvo" --version)
[ $? = 0 ] && [ "$out" = "kurvo (Kurvo) 3.31" ] || fail "kurvo --version gave '$out'"

cd "$dir" || exit 1
cp "$SOURCE/examples/peak.txt" .
printf 'snap plot.png\nkey F1\nticks 0\nsnap help.png\nkey Esc\n' >input.keys

# run NAME PROGRAM GRAPH: one headless run, its trace in NAME.trace and its
# pictures in NAME.plot.png and NAME.help.png.
run() {
    rm -f trace.txt plot.png help.png
    # Each program reads the variable of its own name.
    KURVOGRAPH="GD:HEADLESS $3" KURVO286GRAPH="GD:HEADLESS $3" KURVO_INPUT=input.keys KURVO_TRACE=trace.txt \
        timeout 60 "$2" peak.txt >"$1.stdout" 2>&1 </dev/null
    code=$?
    [ "$code" = 2 ] || fail "$1: exit code $code, expected 2"
    mv trace.txt "$1.trace" 2>/dev/null || touch "$1.trace"
    mv plot.png "$1.plot.png" 2>/dev/null
    mv help.png "$1.help.png" 2>/dev/null
}

# The help file of each program is found in ../share/kurvo.
for program in kurvo kurvo286; do
    run "$program" "$prefix/bin/$program" ""
    grep -qx 'help 1' "$program.trace" || fail "$program: F1 showed no help: $(cat "$program.trace")"
    grep -q '^message' "$program.trace" && fail "$program: a message: $(grep '^message' "$program.trace")"
done

# Stroke font 1 for the screen texts: the default driver path draws the same
# picture as the installed font directory named with GP:, and another
# picture than a directory without fonts.
run default "$prefix/bin/kurvo" "GF:12"
run named "$prefix/bin/kurvo" "GF:12 GP:$share"
run nofonts "$prefix/bin/kurvo" "GF:12 GP:$dir/none"
cmp -s named.plot.png nofonts.plot.png && fail "font 1 draws like the built-in font: the check shows nothing"
cmp -s default.plot.png named.plot.png ||
    fail "the installed program does not find its stroke fonts in $share by default"

if [ "$failures" -ne 0 ]; then
    echo "(kept in $dir)"
    exit 1
fi
rm -rf "$dir"
exit 0
