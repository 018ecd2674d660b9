#!/bin/sh
# The commands in the comments of examples/*.keys, run as a reader would
# run them from the repository: each must write the output its first line
# names into a scratch directory and leave nothing in the repository.
#
#   examples_commands.sh PROGRAM SOURCE_DIR
set -u
PROGRAM=$1
case $PROGRAM in /*) ;; *) PROGRAM=$(pwd)/$PROGRAM ;; esac
SOURCE=$(cd "$2" && pwd) || exit 1
dir=$(mktemp -d "${TMPDIR:-/tmp}/kurvo_examples_commands.XXXXXX") || exit 1
failures=0
fail() {
    echo "FAIL examples_commands: $*"
    failures=$((failures + 1))
}

# A stand-in repository: the examples and build-release/kurvo, the program
# under test (it finds its help file and fonts beside its real path).
top=$dir/top
mkdir -p "$top/build-release" "$dir/tmp"
cp -R "$SOURCE/examples" "$top/examples"
ln -s "$PROGRAM" "$top/build-release/kurvo"
(cd "$top" && find . | sort) >"$dir/before.list"

count=0
for keys in "$SOURCE"/examples/*.keys; do
    name=$(basename "$keys")
    count=$((count + 1))
    # The output the script writes, named in parentheses on its first line.
    output=$(head -n 1 "$keys" | sed -n 's/^#[^(]*(\([^)]*\)).*/\1/p')
    [ -n "$output" ] || { fail "$name: the first line names no output"; continue; }
    sed -n 's/^#   //p' "$keys" >"$dir/$name.sh"
    [ -s "$dir/$name.sh" ] || { fail "$name: no commands in its comments"; continue; }
    rm -rf "$dir/tmp" && mkdir "$dir/tmp"
    (cd "$top" && TMPDIR="$dir/tmp" timeout 120 sh "$dir/$name.sh") >"$dir/$name.out" 2>&1 </dev/null
    scratch=$(find "$dir/tmp" -mindepth 1 -maxdepth 1 -type d)
    if [ -z "$scratch" ]; then
        fail "$name: the commands made no scratch directory: $(cat "$dir/$name.out")"
    elif [ ! -s "$scratch/$output" ]; then
        fail "$name: no $output in the scratch directory: $(ls "$scratch")"
    fi
    grep -qx "$output" "$dir/$name.out" || fail "$name: ls does not show $output"
done
[ "$count" -gt 0 ] || fail "no key scripts in $SOURCE/examples"

(cd "$top" && find . | sort) >"$dir/after.list"
diff "$dir/before.list" "$dir/after.list" >"$dir/diff.txt" ||
    fail "the commands changed the repository: $(cat "$dir/diff.txt")"

if [ "$failures" -ne 0 ]; then
    echo "(kept in $dir)"
    exit 1
fi
rm -rf "$dir"
exit 0
