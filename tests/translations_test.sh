#!/usr/bin/env bash
# Every translation is complete and up to date with the sources: lupdate, run over
# src/ into a copy of each .ts file, finds no text that the file lacks (it would be
# added unfinished) and none that the program no longer shows (it would be marked
# vanished), and no message of the file is left unfinished.
#
# Usage: translations_test.sh LUPDATE SOURCE_DIR
set -euo pipefail

lupdate=$1 source=$2

source "$(dirname "$0")/script_support.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

shopt -s nullglob
files=("$source"/translations/*.ts)
((${#files[@]} > 0)) || fail "no translation in $source/translations"
for ts in "${files[@]}"; do
    name=$(basename "$ts")
    grep -q 'type="unfinished"' "$ts" && fail "$name has unfinished messages"
    cp "$ts" "$work/$name"
    "$lupdate" -silent -locations none "$source/src" -ts "$work/$name" >"$work/lupdate.log" 2>&1 || {
        cat "$work/lupdate.log" >&2
        fail "lupdate failed on $name"
    }
    if grep -q 'type="unfinished"' "$work/$name"; then
        grep -B2 'type="unfinished"' "$work/$name" | grep '<source>' >&2 || true
        fail "$name lacks the texts above"
    fi
    if grep -Eq 'type="(vanished|obsolete)"' "$work/$name"; then
        grep -E -B2 'type="(vanished|obsolete)"' "$work/$name" | grep '<source>' >&2 || true
        fail "$name holds texts the program no longer shows (above)"
    fi
    echo "$name: $(grep -c '<message' "$ts") messages, all translated"
done
echo "PASS: every translation is complete"
