#!/bin/sh
# The batch command line (--export, --keys, --set), case by case in a fresh
# directory. Every run has no display, names a window driver and has a
# KURVO_INPUT that would quit at once: a batch run needs none and reads none.
#
#   batch.sh PROGRAM
set -u
PROGRAM=$1
case $PROGRAM in /*) ;; *) PROGRAM=$PWD/$PROGRAM ;; esac
dir=$(mktemp -d "${TMPDIR:-/tmp}/kurvo_batch.XXXXXX") || exit 1
cd "$dir" || exit 1
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
have() { command -v "$1" >/dev/null 2>&1; }

printf 'key F10\nkey Enter\n' > quit.keys
# A Gauss peak of 101 points (integral 200, sigma 8, centre 35), and the
# same with X in thousands.
awk 'BEGIN { for (i = 0; i <= 100; i++) { u = (i - 35) / 8; printf "%d %.7g\n", i, 200 / (sqrt(2 * 3.14159265358979) * 8) * exp(-0.5 * u * u) } }' > peak.txt
awk '{ print $1 * 1000, $2 }' peak.txt > big.txt

# run ARGS...: status in $status, output in out.txt and err.txt, trace in trace.txt.
run() {
    : > trace.txt
    status=0
    env -u DISPLAY -u WAYLAND_DISPLAY KURVOGRAPH=GD:VGA KURVO_INPUT="$dir/quit.keys" \
        KURVO_TRACE="$dir/trace.txt" timeout 120 "$PROGRAM" "$@" > out.txt 2> err.txt < /dev/null || status=$?
}
expect_status() { [ "$status" -eq "$1" ] || fail "$2: exit code $status, not $1 (stderr: $(cat err.txt))"; }
has() { grep -qF -- "$2" "$1" 2> /dev/null || fail "$3: $1 lacks \"$2\""; }
starts() { [ "$(head -c ${#2} "$1")" = "$2" ]; }
hexstart() { [ "$(od -An -tx1 -N $((${#2} / 2)) "$1" | tr -d ' \n')" = "$2" ]; }

# Whether FILE is a valid file of its extension: magic bytes, and the real
# readers where they are installed.
valid() {
    f=$1
    [ -f "$f" ] || return 1
    case ${f##*.} in
    ps) starts "$f" '%!PS-Adobe-' && grep -q ' translate' "$f" &&
        { ! have gs || gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=nullpage "$f" > /dev/null 2>&1; } ;;
    eps) starts "$f" '%!PS-Adobe-' && grep -q '^%%BoundingBox: 0 0 ' "$f" &&
        { ! have gs || gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -sDEVICE=nullpage "$f" > /dev/null 2>&1; } ;;
    pdf) starts "$f" '%PDF-' && { ! have pdfinfo || pdfinfo "$f" | grep -q '^Pages: *1$'; } ;;
    svg) grep -q '<svg' "$f" && { ! have rsvg-convert || rsvg-convert -o svg.png "$f"; } ;;
    png) hexstart "$f" 89504e470d0a1a0a && { ! have pngtopnm || pngtopnm "$f" > /dev/null 2>&1; } ;;
    plt) starts "$f" 'IN;' && { ! have hp2xx || hp2xx -N -q -m png -f plt.png "$f" > /dev/null 2>&1; } ;;
    pcl | prn) hexstart "$f" 1b45 ;;
    pcx) hexstart "$f" 0a && { ! have pcxtoppm || pcxtoppm "$f" > /dev/null 2>&1; } ;;
    tex) grep -q '^\\begin{picture}(120.000,80.000)' "$f" ;;
    scr) starts "$f" 'zoom fenster' ;;
    krv) starts "$f" 'Kurvo graphicfile' ;;
    txt) [ "$(grep -c . "$f")" -eq 101 ] && starts "$f" ' 0.0  6.9585e-4' ;;
    *) false ;;
    esac
}

all="a.ps a.eps a.pdf a.svg a.png a.plt a.pcl a.pcx a.prn a.tex a.scr a.krv a.txt"
exports() { for f in $all; do printf ' --export %s' "$f"; done; }

# Every extension, each onto an old file that is replaced without a question.
for f in $all; do echo old > "$f"; done
# shellcheck disable=SC2046
run peak.txt $(exports)
expect_status 0 "every extension"
[ -s err.txt ] && fail "every extension: stderr: $(cat err.txt)"
[ -s out.txt ] && fail "every extension: stdout: $(cat out.txt)"
for f in $all; do valid "$f" || fail "$f is no valid file of its kind"; done
grep -q '^ask' trace.txt && fail "a question was asked: $(grep '^ask' trace.txt)"
# With the printer settings as they start, .prn is the LaserJet's PCL.
cmp -s a.prn a.pcl || fail ".prn differs from .pcl under the start settings"
# The graphic file reads back as the same curve.
run a.krv /G --export back.txt
expect_status 0 "reading the graphic file back"
cmp -s back.txt a.txt || fail "the graphic file does not read back as its values"

# A second run replaces its files again, with what that run was told.
run peak.txt --set caption=Zweiter --export a.tex --export=a.krv
expect_status 0 "second run"
has a.tex '{Zweiter}' "second run"
has a.krv '! CAPTION = Zweiter' "second run"

# An unknown extension fails the run, and the files around it are written.
rm -f u1.eps u2.txt
run peak.txt --export u1.eps --export u.xyz --export u2.txt
expect_status 1 "unknown extension"
has err.txt 'u.xyz: Unbekannte Dateiendung' "unknown extension"
valid u1.eps || fail "unknown extension: u1.eps not written"
valid u2.txt || fail "unknown extension: u2.txt not written"
[ -e u.xyz ] && fail "unknown extension: u.xyz was written"

# A file that cannot be written names why; the others are still written.
for kind in eps krv; do
    rm -f w.txt
    run peak.txt --export "nodir/w.$kind" --export w.txt
    expect_status 1 "write error ($kind)"
    has err.txt "nodir/w.$kind: Pfad nicht gefunden" "write error ($kind)"
    valid w.txt || fail "write error ($kind): w.txt not written"
done

# A bad data file: its message on standard error, nothing on standard output.
run missing.txt --export m.eps
expect_status 1 "bad data file"
has err.txt 'missing.txt  existiert nicht!' "bad data file"
has trace.txt 'message missing.txt  existiert nicht!' "bad data file"
[ -s out.txt ] && fail "bad data file: stdout: $(cat out.txt)"
# A bad DOS switch is a message too; the good ones still act (/X: the
# point numbers as X).
run peak.txt /Z --export z.txt
expect_status 1 "bad switch"
has err.txt 'Ungültiger Schalter' "bad switch"
run peak.txt /X --export x.txt
expect_status 0 "switch /X"
[ "$(sed -n 2p x.txt | tr -d '\r')" = "1.00000000 1.00000000" ] || fail "/X: $(sed -n 2p x.txt)"

# --set: texts, grid, picture size and ranges in real units (X in thousands).
run big.txt --set caption=Gauß --set xtext=Zeit --set grid=1 --set width=100 \
    --set xmin=20000 --set xmax=60000 --export s.krv --export s.tex
expect_status 0 "--set"
has s.krv '! X-AXIS =  2.000000e4  6.000000e4 LIN' "--set range"
has s.krv '! X-TEXT = Zeit' "--set xtext"
has s.krv '! GRID = ON' "--set grid"
has s.tex '\begin{picture}(100.000,80.000)' "--set width"
grep -q "$(printf '^! CAPTION = Gau\341')" s.krv || fail "--set caption: not Gauß in code page 437"
# A range that encloses nothing or a log axis over zeros: a message, the
# files still written with the plot as it was.
run peak.txt --set xmin=60 --set xmax=10 --export r.krv
expect_status 1 "empty range"
has err.txt '--set: Ungültiger X-Bereich' "empty range"
has r.krv '! X-AXIS =  0.0 100.0000000 LIN' "empty range"
run peak.txt --set xlog=1 --export r.krv
expect_status 1 "log over zero"
has err.txt 'Werte <= 0: Achse bleibt linear' "log over zero"
run peak.txt --set ylog=1 --set ymin=0.001 --export r.krv
expect_status 0 "log range"
has r.krv '! Y-AXIS =  1.00000e-3 9.973557472 LOG' "log range"

# Malformed options end the run before anything is written; a key script
# that is a pipe is refused, not waited on.
mkfifo pipe.keys
for bad in '--export' '--keys' '--set' '--set caption' '--set foo=1' '--set xmin=abc' '--set grid=2' \
    '--set dpi=5' '--keys missing.keys' '--keys .' '--keys pipe.keys'; do
    rm -f n.eps
    # shellcheck disable=SC2086
    run peak.txt --export n.eps $bad
    expect_status 1 "$bad"
    [ -s err.txt ] || fail "$bad: no message"
    [ -e n.eps ] && fail "$bad: n.eps was written"
done

# A help form answers as always, whatever else is on the line.
run '/?' --export h.eps
expect_status 0 "help form"
has out.txt 'KURVO [' "help form"
[ -e h.eps ] && fail "help form: h.eps was written"

# --keys: a Gauss fit between points 10 and 60; the parameter window on
# standard output and as trace lines, then the exports with the fit curve.
cat > fit.keys <<'EOF'
key F
key a
key Right
key Right
key Right
key Right
key Right
key Right
key Right
key Right
key Right
key Enter
key End
key Enter
ticks 0
key Space
EOF
run peak.txt --keys fit.keys --export f.krv
expect_status 0 "--keys fit"
for line in '   Parameter:' 'Int = 200.0000000' 'Sig = 8.000000000' 'x0  = 35.00000000'; do
    # Each value line goes on with its standard error ("± ...").
    grep -q "^$line" out.txt || fail "--keys fit: stdout lacks \"$line\": $(cat out.txt)"
    grep -q "^line $line" trace.txt || fail "--keys fit: trace lacks \"line $line\""
done
[ "$(grep -A1 '^list 6$' trace.txt | tail -n 1)" = "line    Parameter:" ] || fail "--keys fit: no line after list 6"
[ "$(grep -c '^! CURVE' f.krv)" -eq 2 ] || fail "--keys fit: the fit curve is not in the graphic file"
# The means over the whole curve ("Integral/Extrema", "Mittelwerte"): the
# search results window the same way.
printf 'key I\nkey M\nkey Enter\nkey End\nkey Enter\nticks 0\nkey Space\n' > means.keys
run peak.txt --keys means.keys
expect_status 0 "--keys means"
grep -qxF 'xm  = 50.00000000' out.txt || fail "--keys means: stdout: $(cat out.txt)"
grep -qxF 'line xm  = 50.00000000' trace.txt || fail "--keys means: no trace line"
# A question is the script's to answer and no failure: F9 answered yes
# empties the table before the graphic file is written.
printf 'key F9\nkey J\n' > clear.keys
run peak.txt --keys clear.keys --export c.krv
expect_status 0 "question in the script"
[ -s err.txt ] && fail "question in the script: stderr: $(cat err.txt)"
has trace.txt 'answer yes' "question in the script"
grep -q '^! CURVE' c.krv && fail "question in the script: the curves are still there"
# The script's own messages count, and Quit in it still exports.
printf 'key F\nkey z\nticks 0\nkey Enter\nkey F10\nkey Enter\n' > none.keys
run peak.txt --keys none.keys --export q.txt
expect_status 1 "message in the script"
has err.txt 'none.keys: Es liegen keine Werte vor' "message in the script"
valid q.txt || fail "Quit in the script: q.txt not written"
has trace.txt 'exit 1' "message in the script"

if [ "$failures" -ne 0 ]; then
    echo "$failures failures (in $dir)"
    exit 1
fi
cd / && rm -rf "$dir"
