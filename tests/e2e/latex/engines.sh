#!/bin/sh
# One LaTeX picture of the program under every TeX engine: writes the
# example graphic as a complete document and as a fragment (input by a
# LaTeX2e document with \usepackage{emlines2}), sets both with latex + dvips
# as the reference and with pdflatex, lualatex and xelatex, rasterises every
# page with ghostscript and compares it pixel by pixel with the reference
# (compare.py beside this script). Exits 77 (skipped) when latex, dvips,
# ghostscript, python3 or every PDF engine is missing; a missing PDF engine
# is named and left out.
#
#   engines.sh PROGRAM
set -u
PROGRAM=$1
case $PROGRAM in /*) ;; *) PROGRAM=$(pwd)/$PROGRAM ;; esac
SOURCE=${KURVO_SOURCE_DIR:-$(cd "$(dirname "$0")/../../.." && pwd)}
for tool in latex dvips gs python3; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "$tool not found: skipped"
        exit 77
    fi
done
engines=
for engine in pdflatex lualatex xelatex; do
    if command -v "$engine" >/dev/null 2>&1; then
        engines="$engines $engine"
    else
        echo "$engine not found: not compared"
    fi
done
if [ -z "$engines" ]; then
    echo "no PDF engine found: skipped"
    exit 77
fi
dir=$(mktemp -d "${TMPDIR:-/tmp}/kurvo_latex.XXXXXX") || exit 1
cd "$dir" || exit 1
failures=0
fail() {
    echo "FAIL $*"
    failures=$((failures + 1))
}

# The example graphic (log axis, grid, symbols, error bars, three curves,
# umlauts in code page 437, which the program writes as TeX accents).
cp "$SOURCE/examples/graphic.krv" graphic.krv
cp "$SOURCE/tex/emlines2.sty" .
# F2 "TeX-File erzeugen...", "TeX-File anlegen": the document graphic.tex;
# then "\input{}-File:" on and the extension "frg": the fragment graphic.frg.
cat > input.keys <<'KEYS'
key F2
key T
key X
key Enter
key F2
key T
key i
key E
key Backspace
key Backspace
key Backspace
text frg
key Enter
key X
key Enter
KEYS
KURVOGRAPH=GD:HEADLESS KURVO_INPUT=input.keys KURVO_TRACE=trace.txt \
    timeout 120 "$PROGRAM" graphic.krv >stdout.txt 2>stderr.txt </dev/null
for f in graphic.tex graphic.frg; do
    [ -s "$f" ] || fail "the program wrote no $f"
done
grep -q '^\\emline' graphic.frg || fail "the fragment has no \\emline"
LC_ALL=C grep -q "$(printf '[^ -~\r]')" graphic.tex graphic.frg && fail "a picture holds bytes other than printable ASCII"
cat > fragment.tex <<'TEX'
\documentclass{article}
\usepackage{emlines2}
\pagestyle{empty}
\begin{document}
\input{graphic.frg}
\end{document}
TEX

# set ENGINE NAME: NAME.tex through ENGINE (latex: and dvips) into NAME-ENGINE.pgm.
set_picture() {
    engine=$1 name=$2
    log=$name-$engine.out
    if ! "$engine" -interaction=nonstopmode -halt-on-error -jobname "$name-$engine" "$name.tex" >"$log" 2>&1; then
        fail "$engine $name.tex: $(grep -m 1 '^!' "$name-$engine.log")"
        return 1
    fi
    page=$name-$engine.pdf
    if [ "$engine" = latex ]; then
        page=$name-$engine.ps
        dvips -q "$name-$engine.dvi" -o "$page" >>"$log" 2>&1 || { fail "dvips $name"; return 1; }
    fi
    gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pgmraw -r300 -sOutputFile="$name-$engine.pgm" "$page" >>"$log" 2>&1 ||
        { fail "ghostscript $page"; return 1; }
}

for name in graphic fragment; do
    set_picture latex "$name" || continue
    for engine in $engines; do
        set_picture "$engine" "$name" || continue
        result=$(python3 "$SOURCE/tests/e2e/latex/compare.py" "$name-latex.pgm" "$name-$engine.pgm")
        status=$?
        echo "$name, $engine against latex + dvips: $result"
        [ "$status" -eq 0 ] || fail "$name: $engine draws another picture than latex + dvips"
    done
done

if [ "$failures" -ne 0 ]; then
    echo "(kept in $dir)"
    exit 1
fi
[ "${KURVO_E2E_KEEP:-0}" = 1 ] && echo "(kept in $dir)" || rm -rf "$dir"
exit 0
