#!/bin/sh
# The section "## Glossary" of README.md against the text the glossary tool
# makes from the menu and dialog tables: "check" prints the difference and
# fails on one (the ctest glossary), "write" puts the text in its place
# (scripts/glossary).
#
#   glossary.sh check|write TOOL README
set -eu
[ $# -eq 3 ] || { echo "usage: glossary.sh check|write TOOL README" >&2; exit 2; }
mode=$1 tool=$2 readme=$3
grep -qx '## Glossary' "$readme" || { echo "glossary: $readme has no line '## Glossary'" >&2; exit 1; }
generated=$(mktemp "${TMPDIR:-/tmp}/kurvo_glossary.XXXXXX")
current=$(mktemp "${TMPDIR:-/tmp}/kurvo_glossary.XXXXXX")
trap 'rm -f "$generated" "$current"' EXIT
"$tool" >"$generated"

# The section: the lines after its heading up to the next heading of its rank.
awk 'inside && /^## / { exit } inside { print } /^## Glossary$/ { inside = 1 }' "$readme" >"$current"

case $mode in
check)
    if ! diff -u --label "$readme (## Glossary)" --label "from the dialog tables" "$current" "$generated"; then
        echo "glossary: the glossary of $readme differs from the menu and dialog tables;" >&2
        echo "          rewrite it with: scripts/glossary" >&2
        exit 1
    fi
    ;;
write)
    if cmp -s "$current" "$generated"; then
        echo "glossary: $readme is up to date"
        exit 0
    fi
    # A new file beside the old one, moved over it once it is whole.
    out=$(mktemp "$readme.XXXXXX")
    if ! awk -v text="$generated" '
            skip && /^## / { skip = 0 }
            !skip { print }
            /^## Glossary$/ { while ((getline line < text) > 0) print line; skip = 1 }
        ' "$readme" >"$out" || ! chmod --reference="$readme" "$out"; then
        rm -f "$out"
        echo "glossary: could not write $readme" >&2
        exit 1
    fi
    mv "$out" "$readme"
    echo "glossary: rewrote the glossary of $readme"
    ;;
*)
    echo "usage: glossary.sh check|write TOOL README" >&2
    exit 2
    ;;
esac
