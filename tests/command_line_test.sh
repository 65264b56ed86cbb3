#!/usr/bin/env bash
# Runs the built program's --help and --version, and usage errors, with no
# graphical display at all: no DISPLAY, no WAYLAND_DISPLAY and no QT_QPA_PLATFORM.
# Each must answer and end by itself, before any display is looked for. Qt's own
# options are no usage error: they get as far as the display check. --screen-png
# draws a score file's screen into a PNG with no display either; with the real
# episode 1 files in GAMES/keen1-shareware, the picture is compared pixel for pixel
# with their reference picture by SAME_PIXELS.
#
# Usage: command_line_test.sh PROGRAM VERSION GAMES SAME_PIXELS [GAMES_REQUIRED]
# GAMES_REQUIRED 1: a missing GAMES folder fails the test instead of skipping its part.
set -euo pipefail

program=$1 version=$2 games=$3 same_pixels=$4 games_required=${5:-0}

source "$(dirname "$0")/script_support.sh"
require_tools timeout

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Runs the program with the arguments, headless; sets status, out and err.
run() {
    status=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 20 "$program" "$@" \
        >"$work/out" 2>"$work/err" </dev/null || status=$?
    out=$(<"$work/out") err=$(<"$work/err")
}

for help in --help -h; do
    run "$help"
    ((status == 0)) || fail "$help ended with status $status: $err"
    [[ "$(head -n 1 <<<"$out")" == "Usage: quillrank [options] [file]" ]] ||
        fail "$help printed: $out"
    grep -q -- '--version' <<<"$out" || fail "$help does not show --version: $out"
    grep -q -- '--game-folder <dir>' <<<"$out" || fail "$help does not show --game-folder: $out"
    [[ -z "$err" ]] || fail "$help wrote to stderr: $err"
done

for version_option in --version -v; do
    run "$version_option"
    ((status == 0)) || fail "$version_option ended with status $status: $err"
    [[ "$out" == "Quillrank $version" ]] || fail "$version_option printed: $out"
    [[ -z "$err" ]] || fail "$version_option wrote to stderr: $err"
done

# A usage error: one line on stderr, nothing on stdout, status 2.
usage_error() {
    run "$@"
    ((status == 2)) || fail "'$*' ended with status $status, not 2: $err"
    [[ -z "$out" ]] || fail "'$*' printed on stdout: $out"
    [[ "$(wc -l <"$work/err")" == 1 ]] || fail "'$*' did not write one line on stderr: $err"
    echo "'$*': $err"
}
usage_error --no-such-option
usage_error SCORES.CK1 SCORES.CK2
usage_error -title -reverse

# A name that is not UTF-8 cannot be opened through Qt: said so, its bytes escaped.
usage_error $'bad\xff.CK2'
[[ "$err" == 'quillrank: cannot open bad\xFF.CK2: its name is not valid UTF-8' ]] ||
    fail "a name that is not UTF-8 gave: $err"

# Qt's options, in both forms, the X11 platform's among them; -platform=xcb is
# honoured by the display check, which finds no DISPLAY.
run -title Quillrank -name quillrank -nograb -qwindowgeometry=300x200 -platform=xcb \
    -- -reverse
((status == 1)) || fail "Qt's options ended with status $status, not 1: $err"
[[ "$err" == 'quillrank: cannot open a window on the platform "xcb" asked for: DISPLAY is not set. Start Quillrank from a desktop session.' ]] ||
    fail "Qt's options gave: $err"

# --screen-png: usage errors write nothing.
picture=$work/screen.png
usage_error --screen-png "$picture" "$work/SCORES.TXT"
[[ "$err" == "quillrank: The episode of $work/SCORES.TXT is not known: its name must end in .CK1, .CK2 or .CK3. Try 'quillrank --help'." ]] ||
    fail "an unknown extension gave: $err"
usage_error --game-folder "$work" "$work/SCORES.CK1"
usage_error --screen-png "$picture"
usage_error --screen-png "$picture" --screen-png "$work/other.png" "$work/SCORES.CK1"
[[ ! -e "$picture" ]] || fail "a usage error wrote $picture"

# A score file of the tests' own: row 1 a 12-letter name and the largest score,
# row 2 "caf" and the byte 0xE9 (é), which the game draws as an inverted i.
scores=$work/SCORES.CK1
{
    printf '\xff\xff\xff\x7f'
    head -c 108 /dev/zero
    printf 'ABCDEFGHIJKL\0caf\xe9\0\0\0\0\0\0\0\0\0'
    head -c 66 /dev/zero
} >"$scores"
notes="Row 1: the game shows only the last 8 digits of 2147483647: the name covers the first 2.
Row 2: the game draws é as an inverted i."

# What cannot be read or written: status 1, one line on stderr naming it, nothing on
# stdout, and nothing written: a picture already there stays as it was, and no
# half-written or temporary file is left beside it.
echo "an older picture" >"$work/kept.png"
cannot() {
    local expected=$1
    shift
    run "$@"
    ((status == 1)) || fail "'$*' ended with status $status, not 1: $err"
    [[ -z "$out" ]] || fail "'$*' printed on stdout: $out"
    [[ "$err" == "$expected" ]] || fail "'$*' wrote '$err', not '$expected'"
    [[ "$(wc -l <"$work/err")" == 1 ]] || fail "'$*' did not write one line on stderr: $err"
    [[ "$(<"$work/kept.png")" == "an older picture" ]] || fail "'$*' wrote over kept.png"
    [[ ! -e "$picture" ]] || fail "'$*' wrote $picture"
    [[ -z "$(find "$work" -maxdepth 1 -name '*.png?*')" ]] || fail "'$*' left files behind"
    echo "'$*': $err"
}
cannot "quillrank: cannot read $work/NONE.CK1: No such file or directory" \
    --screen-png "$picture" "$work/NONE.CK1"
mkdir "$work/FOLDER.CK2"
cannot "quillrank: cannot read $work/FOLDER.CK2: Is a directory" \
    --screen-png "$picture" "$work/FOLDER.CK2"
mkfifo "$work/PIPE.CK3"
cannot "quillrank: cannot read $work/PIPE.CK3: This is not a regular file." \
    --screen-png "$picture" "$work/PIPE.CK3"
cannot "quillrank: EGAHEAD.CK1 is missing from $work" --screen-png "$work/kept.png" "$scores"
cannot "quillrank: $work/none does not exist" \
    --screen-png "$picture" --game-folder "$work/none" "$scores"
cannot "quillrank: $scores is not a folder" \
    --screen-png "$picture" --game-folder "$scores" "$scores"

real=$games/keen1-shareware
if [[ ! -f "$real/SCORES.CK1" || ! -f "$real/high-scores-screen.png" ]]; then
    ((games_required == 0)) ||
        fail "the real episode 1 files are not in $real, which this build requires (QUILLRANK_REQUIRE_GAMES)"
    echo "SKIP: the real episode 1 files are not in $real: --screen-png was not compared with the game's picture"
    echo "PASS: --help, --version and usage errors need no display; Qt's options pass"
    exit 0
fi

# The game's own scores give the game's own picture, pixel for pixel, the same bytes
# from run to run, and no notes.
run --screen-png "$picture" "$real/SCORES.CK1"
((status == 0)) || fail "--screen-png of the real scores ended with status $status: $err"
[[ -z "$out" && -z "$err" ]] || fail "--screen-png of the real scores printed: $out$err"
"$same_pixels" "$picture" "$real/high-scores-screen.png" ||
    fail "--screen-png of the real scores is not the game's picture"
run --screen-png "$work/again.png" "$real/SCORES.CK1"
cmp -s "$picture" "$work/again.png" || fail "two runs of --screen-png gave different bytes"

# The notes, one a line, and a picture in place of one already there; the game's
# files found under their names in lower case, through links.
mkdir "$work/lower"
for name in EGAHEAD EGALATCH LEVEL90; do
    ln -s "$real/$name.CK1" "$work/lower/${name,,}.ck1"
done
run --screen-png "$work/kept.png" --game-folder "$work/lower" "$scores"
((status == 0)) || fail "--screen-png with --game-folder ended with status $status: $err"
[[ "$out" == "$notes" ]] || fail "--screen-png printed '$out', not '$notes'"
[[ -z "$err" ]] || fail "--screen-png wrote to stderr: $err"
"$same_pixels" "$work/kept.png" "$picture" 2>/dev/null &&
    fail "the tests' scores drew the same picture as the game's"
head -c 8 "$work/kept.png" | cmp -s - <(printf '\x89PNG\r\n\x1a\n') ||
    fail "--screen-png did not write a PNG over kept.png"
rm "$picture"
echo "an older picture" >"$work/kept.png"

# A game file missing or not a regular file is named.
rm "$work/lower/egalatch.ck1"
cannot "quillrank: EGALATCH.CK1 is missing from $work/lower" \
    --screen-png "$picture" --game-folder "$work/lower" "$scores"
mkfifo "$work/lower/EGALATCH.CK1"
cannot "quillrank: EGALATCH.CK1 cannot be read: This is not a regular file." \
    --screen-png "$picture" --game-folder "$work/lower" "$scores"
rm "$work/lower/EGALATCH.CK1"
mkdir "$work/lower/EGALATCH.CK1"
cannot "quillrank: EGALATCH.CK1 in $work/lower is a folder, not a file" \
    --screen-png "$picture" --game-folder "$work/lower" "$scores"
# The picture's own place: a folder, a missing folder, or the score file itself.
cannot "quillrank: cannot write $work: Is a directory" --screen-png "$work" --game-folder "$real" "$scores"
cannot "quillrank: cannot write $work/none/screen.png: No such file or directory" \
    --screen-png "$work/none/screen.png" --game-folder "$real" "$scores"
cannot "quillrank: cannot write /dev/full: This is not a regular file." \
    --screen-png /dev/full --game-folder "$real" "$scores"
[[ -c /dev/full ]] || fail "--screen-png replaced /dev/full"
# A write cut short by a file-size limit (the picture is larger than 1 KiB) is
# said, and the older picture stays as it was.
printf '#!/bin/sh\nulimit -f 1\nexec "%s" "$@"\n' "$program" >"$work/limited"
chmod +x "$work/limited"
unlimited=$program program=$work/limited
cannot "quillrank: cannot write $work/kept.png: File too large" \
    --screen-png "$work/kept.png" --game-folder "$real" "$scores"
program=$unlimited
cp "$scores" "$work/copy.CK1"
cannot "quillrank: cannot write $work/copy.CK1: This is the score file itself." \
    --screen-png "$work/copy.CK1" --game-folder "$real" "$work/copy.CK1"
cmp -s "$scores" "$work/copy.CK1" || fail "--screen-png wrote over the score file"

# Nor under any other path to it or to the game's files (a hard link, "./", a link),
# nor over a name the game keeps in its folder, there yet or not.
game=$work/game
mkdir "$game"
cp "$real/EGAHEAD.CK1" "$real/EGALATCH.CK1" "$real/LEVEL90.CK1" "$game/"
cp "$scores" "$game/SCORES.CK1"
ln "$game/SCORES.CK1" "$game/table.png"
ln "$game/EGALATCH.CK1" "$work/latch.png"
ln -s "$game/SCORES.CK1" "$work/link.png"
itself="This is the score file itself."
drawn_from="This is the game's file EGALATCH.CK1, which the picture is drawn from."
games_own="In the game's folder, the names ending in .CK1, .CK2, .CK3 or .EXE are the game's own files."
cannot "quillrank: cannot write $game/table.png: $itself" \
    --screen-png "$game/table.png" "$game/SCORES.CK1"
cannot "quillrank: cannot write $work/link.png: $itself" \
    --screen-png "$work/link.png" "$game/SCORES.CK1"
cannot "quillrank: cannot write $work/latch.png: $drawn_from" \
    --screen-png "$work/latch.png" "$game/SCORES.CK1"
pushd "$game" >/dev/null
cannot "quillrank: cannot write ./SCORES.CK1: $itself" --screen-png ./SCORES.CK1 SCORES.CK1
cannot "quillrank: cannot write EGALATCH.CK1: $drawn_from" --screen-png EGALATCH.CK1 SCORES.CK1
cannot "quillrank: cannot write SAVED1.CK1: $games_own" --screen-png SAVED1.CK1 SCORES.CK1
popd >/dev/null
[[ ! -e "$game/SAVED1.CK1" ]] || fail "--screen-png made SAVED1.CK1 in the game's folder"
cmp -s "$scores" "$game/SCORES.CK1" || fail "--screen-png wrote over the score file"
for name in EGAHEAD EGALATCH LEVEL90; do
    cmp -s "$real/$name.CK1" "$game/$name.CK1" || fail "--screen-png wrote over $name.CK1"
done
[[ -z "$(find "$game" -name '.*')" ]] || fail "--screen-png left files in the game's folder"

echo "PASS: --help, --version, usage errors and --screen-png need no display; Qt's options pass; --screen-png draws the game's picture"
