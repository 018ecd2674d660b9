#!/bin/sh
# cmake/Install.cmake on a stand-in source tree whose examples/ also holds
# what running Kurvo on the example data in place writes (EPS, LaTeX,
# snapshots, a graphic file, settings, a trace): the install takes every
# example file of the real tree and none of those outputs.
#
#   install_rules.sh SOURCE_DIR
set -u
SOURCE=$(cd "$1" && pwd) || exit 1
dir=$(mktemp -d "${TMPDIR:-/tmp}/kurvo_install_rules.XXXXXX") || exit 1
failures=0
fail() {
    echo "FAIL install_rules: $*"
    failures=$((failures + 1))
}

src=$dir/src
mkdir -p "$src/doc"
cp "$SOURCE/README.md" "$SOURCE/LICENSE" "$src/"
cp "$SOURCE/doc/kurvo.1" "$src/doc/"
cp -R "$SOURCE/doc/screenshots" "$src/doc/screenshots"
cp -R "$SOURCE/examples" "$src/examples"
printf 'int main() { return 0; }\n' >"$src/main.cpp"
cat >"$src/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.16)
project(standin CXX)
add_executable(kurvo main.cpp)
add_executable(kurvo286 main.cpp)
include($SOURCE/cmake/Install.cmake)
CMAKE
outputs="peak.ps peak.eps peak.tex peak.plt peak.scr peak.prn peak.pcx fit-peak.png screen.png peak.krv kurvo.cfg trace.txt"
for f in $outputs; do
    echo output >"$src/examples/$f"
done

if ! { cmake -S "$src" -B "$dir/build" && cmake --build "$dir/build" &&
       cmake --install "$dir/build" --prefix "$dir/prefix"; } >"$dir/log" 2>&1; then
    cat "$dir/log"
    echo "FAIL install_rules: the stand-in did not build or install (in $dir)"
    exit 1
fi

installed=$dir/prefix/share/doc/kurvo/examples
for f in $outputs; do
    [ -e "$installed/$f" ] && fail "an output is installed: examples/$f"
done
for f in "$SOURCE"/examples/*; do
    name=$(basename "$f")
    # Outputs lying in the real tree are not examples either.
    case $name in
    make_examples.py|*.ps|*.eps|*.tex|*.plt|*.scr|*.prn|*.pcx|*.png|kurvo.cfg|trace*.txt) continue ;;
    *.krv) [ "$name" = graphic.krv ] || continue ;;
    esac
    [ -s "$installed/$name" ] || fail "an example is not installed: examples/$name"
done
[ -e "$installed/make_examples.py" ] && fail "make_examples.py is installed"
for f in "$SOURCE"/doc/screenshots/*.png; do
    [ -s "$dir/prefix/share/doc/kurvo/doc/screenshots/$(basename "$f")" ] ||
        fail "a screenshot is not installed: $(basename "$f")"
done

if [ "$failures" -ne 0 ]; then
    echo "(kept in $dir)"
    exit 1
fi
rm -rf "$dir"
exit 0
