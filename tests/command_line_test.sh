#!/usr/bin/env bash
# Runs the built program's --help and --version, and usage errors, with no
# graphical display at all: no DISPLAY, no WAYLAND_DISPLAY and no QT_QPA_PLATFORM.
# Each must answer and end by itself, before any display is looked for. Qt's own
# options are no usage error: they get as far as the display check.
#
# Usage: command_line_test.sh PROGRAM VERSION
set -euo pipefail

program=$1 version=$2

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

echo "PASS: --help, --version and usage errors need no display; Qt's options pass"
