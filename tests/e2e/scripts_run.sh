#!/bin/sh
# scripts/run on a small stand-in project: its first build says what it
# builds and shows the build's progress, an up-to-date build stays quiet,
# and a failing build ends the script with the compiler's message instead
# of starting an old program.
#
#   scripts_run.sh SOURCE_DIR
set -u
SOURCE=$(cd "$1" && pwd) || exit 1
command -v bash >/dev/null 2>&1 || { echo "bash not found: skipped"; exit 77; }
dir=$(mktemp -d "${TMPDIR:-/tmp}/kurvo_scripts_run.XXXXXX") || exit 1
failures=0
fail() {
    echo "FAIL scripts_run: $*"
    failures=$((failures + 1))
}

# The stand-in tree: the real scripts, a project whose program "kurvo" only
# says that it ran, and a dpkg-query that finds every package installed.
top=$dir/top
mkdir -p "$top/scripts" "$top/src" "$top/tools" "$dir/bin" "$dir/tmp"
cp "$SOURCE/scripts/run" "$SOURCE/scripts/packages.sh" "$top/scripts/"
cat >"$top/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.16)
project(standin CXX)
add_executable(kurvo src/main.cpp src/second.cpp src/third.cpp)
CMAKE
printf '#include <cstdio>\nint Second();\nint Third();\nint main() { std::puts("stand-in ran"); return Second() + Third(); }\n' >"$top/src/main.cpp"
printf 'int Second() { return 0; }\n' >"$top/src/second.cpp"
printf 'int Third() { return 0; }\n' >"$top/src/third.cpp"
printf '#!/bin/sh\necho "install ok installed"\n' >"$dir/bin/dpkg-query"
chmod +x "$dir/bin/dpkg-query"

# run NAME: scripts/run without a display, its output in NAME.out.
run() {
    env -u DISPLAY -u WAYLAND_DISPLAY -u CMAKE_GENERATOR PATH="$dir/bin:$PATH" TMPDIR="$dir/tmp" \
        timeout 300 bash "$top/scripts/run" >"$dir/$1.out" 2>&1 </dev/null
}

run first
code=$?
[ "$code" = 0 ] || fail "first run: exit code $code"
grep -qx 'building Kurvo in build-release/ \.\.\.' "$dir/first.out" || fail "first run does not say what it builds"
grep -q '^ *[0-9][0-9]*%$' "$dir/first.out" || fail "first run shows no progress"
grep -q '^ *100%$' "$dir/first.out" || fail "first run does not reach 100%"
# Without a terminal a line for each tenth, not one per step.
dups=$(grep '^ *[0-9][0-9]*%$' "$dir/first.out" | uniq -d)
[ -z "$dups" ] || fail "a percentage shown twice in a row: $dups"
grep -q 'Building CXX' "$dir/first.out" && fail "the compiler's step lines reach the output"
grep -q 'Building CXX' "$top/build-release/build.log" || fail "the log lacks the build's output"
grep -qx 'stand-in ran' "$dir/first.out" || fail "first run did not start the program"

run again
grep -q 'building Kurvo' "$dir/again.out" && fail "an up-to-date build is announced again"
grep -qx 'stand-in ran' "$dir/again.out" || fail "second run did not start the program"

sleep 1
printf 'int Second() { return undeclared_name; }\n' >"$top/src/second.cpp"
run broken
code=$?
[ "$code" != 0 ] || fail "a failing build gives exit code 0"
grep -q 'undeclared_name' "$dir/broken.out" || fail "a failing build does not show the compiler's message"
grep -q 'build-release/build.log' "$dir/broken.out" || fail "a failing build does not name its log"
grep -qx 'stand-in ran' "$dir/broken.out" && fail "a failing build still starts the old program"

if [ "$failures" -ne 0 ]; then
    for f in first again broken; do echo "--- $f:"; cat "$dir/$f.out"; done
    echo "(kept in $dir)"
    exit 1
fi
[ "${KURVO_E2E_KEEP:-0}" = 1 ] && echo "(kept in $dir)" || rm -rf "$dir"
exit 0
