#!/usr/bin/env bash
# Runs the real program on a real X server (Xvfb) under a real window manager
# (openbox), and checks what the window manager sees: the main window's title,
# client size, fixed size hints, no maximise, its place in the middle of the
# screen, and that closing it through the window manager (as the title-bar close
# box does) ends the run with status 0. The program picks its platform itself, as
# on a desktop, first in a Wayland session that offers X11 beside it (a
# WAYLAND_DISPLAY with no server behind it), where it must still run on X11 and
# say nothing. Then one path through the program by real key presses in a plain
# X11 session: Return on the focused New opens the episode 1 editor, whose close
# box ends the run.
# Last, a file named on the command line: a SCORES.CK2 is loaded ("Data loaded!"
# over the load window) into the episode 2 editor, which shows it (saved again by
# real keys, it gives the same bytes); a missing SCORES.CK3 waits in the load
# window with its path, episode 3 chosen and the focus on Load, so that Return
# loads it once it exists.
#
# Usage: real_display_test.sh PROGRAM DESIGN_SIZES SAMPLE_SCORES
#   PROGRAM        the built quillrank
#   DESIGN_SIZES   prints each window's client size as the program computes it
#   SAMPLE_SCORES  writes a score file of an episode
# Exits 77 (skipped) when the X tools are missing.
set -euo pipefail

program=$1
design_sizes=$2
sample_scores=$3

source "$(dirname "$0")/script_support.sh"
require_tools Xvfb openbox xdotool xprop xwininfo wmctrl

# Every wait is bounded; this is only how long a failure takes to be reported.
patience=60

work=$(mktemp -d)
xvfb_pid="" wm_pid="" app_pid=""

cleanup() {
    stop "$app_pid"
    stop "$wm_pid"
    stop "$xvfb_pid"
    rm -rf "$work"
}
trap cleanup EXIT

# --- The display and the window manager --------------------------------------

# Keep the run to our own display and away from any desktop session the caller has.
unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS \
    QT_AUTO_SCREEN_SCALE_FACTOR QT_QPA_PLATFORMTHEME
export XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$work/runtime"

sanitize_for_x11

screen_width=1280 screen_height=1024
Xvfb -displayfd 3 -screen 0 "${screen_width}x${screen_height}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
display_ready() {
    alive "$xvfb_pid" || fail "Xvfb ended"
    [[ -s "$work/display" ]]
}
wait_until display_ready || fail "Xvfb did not report its display"
DISPLAY=":$(head -n 1 "$work/display")"
export DISPLAY

openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
wm_ready() {
    alive "$wm_pid" || fail "openbox ended"
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}
wait_until wm_ready || fail "openbox did not take the display"

# --- What the program's own code expects --------------------------------------

QT_QPA_PLATFORM=xcb "$design_sizes" >"$work/sizes" 2>"$work/design_sizes.log" ||
    fail "the design size helper failed"
size_of() {
    local size
    size=$(awk -v name="$1" '$1 == name { print $2 "x" $3 }' "$work/sizes")
    [[ -n "$size" ]] || fail "no design size for $1"
    echo "$size"
}
main_size=$(size_of main_form)
load_size=$(size_of load_form)
keen1_size=$(size_of keen1_form)
keen2_size=$(size_of keen2_form)
keen3_size=$(size_of keen3_form)
[[ "$(printf '%s\n' "$main_size" "$load_size" "$keen1_size" "$keen2_size" "$keen3_size" |
    sort -u | wc -l)" == 5 ]] || fail "two windows have one size: $(cat "$work/sizes")"
echo "expected client sizes: $(tr '\n' ',' <"$work/sizes")"

# --- Looking at windows --------------------------------------------------------

# start_program LOG_NAME [VARIABLE=VALUE...] [ARGUMENT...]
# Starts the program with QT_QPA_PLATFORM unset, so that it chooses the platform
# itself as on a desktop, with the session variables and then the arguments given.
start_program() {
    local log=$1
    shift
    local session=()
    while (($# > 0)) && [[ "$1" =~ ^[A-Za-z_][A-Za-z0-9_]*= ]]; do
        session+=("$1")
        shift
    done
    env -u QT_QPA_PLATFORM "${session[@]}" "$program" "$@" >"$work/$log.log" 2>&1 &
    app_pid=$!
}

# The ids of the mapped windows titled exactly "Quillrank".
quillrank_windows() {
    xdotool search --onlyvisible --name '^Quillrank$' 2>/dev/null || true
}

client_size() {
    xwininfo -id "$1" 2>/dev/null |
        awk '/^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 } END { if (w) print w "x" h }'
}

# Finds the one program window of the given client size, once the window manager
# has managed it (openbox then sets the allowed actions), and prints its id.
window=""
find_window() {
    local want=$1 id
    alive "$app_pid" || fail "the program ended early"
    window=""
    for id in $(quillrank_windows); do
        if [[ "$(client_size "$id")" == "$want" ]] &&
            xprop -id "$id" _NET_WM_ALLOWED_ACTIONS 2>/dev/null | grep -q '= '; then
            window=$id
        fi
    done
    [[ -n "$window" ]]
}

# expect_window WHAT SIZE [ALONE]: with ALONE "no", other windows may be open too.
expect_window() {
    local what=$1 want=$2 alone=${3:-yes}
    if ! wait_until find_window "$want"; then
        local id seen=""
        for id in $(quillrank_windows); do seen+=" $id:$(client_size "$id")"; done
        fail "no managed $what window titled \"Quillrank\" of client size $want (seen:${seen:- none})"
    fi
    local count
    count=$(quillrank_windows | wc -l)
    [[ "$alone" == no || "$count" -eq 1 ]] || fail "$count windows are open, not one"
    echo "found the $what window $window, client size $want"
}

# The size hints fix the client size: minimum and maximum are both the design size.
check_fixed_size() {
    local what=$1 want=$2 hints min max
    hints=$(xprop -id "$window" WM_NORMAL_HINTS)
    min=$(sed -n 's/.*minimum size: \([0-9]*\) by \([0-9]*\).*/\1x\2/p' <<<"$hints")
    max=$(sed -n 's/.*maximum size: \([0-9]*\) by \([0-9]*\).*/\1x\2/p' <<<"$hints")
    [[ "$min" == "$want" && "$max" == "$want" ]] ||
        fail "$what can be resized: minimum ${min:-none}, maximum ${max:-none}, want $want"$'\n'"$hints"
}

# No maximise: neither asked for in the Motif hints the program sets, nor offered
# by the window manager; resizing is not offered either, while close and
# minimise are.
check_actions() {
    local what=$1 motif flags functions decorations actions
    motif=$(xprop -id "$window" _MOTIF_WM_HINTS)
    read -r flags functions decorations _ < <(sed -n 's/.*= //p' <<<"$motif" | tr -d ',')
    [[ -n "${decorations:-}" ]] || fail "$what has no Motif hints: $motif"
    # Bit 0 of the functions and decorations means "all but the bits given".
    local max_fn=$((functions & 0x10)) max_dec=$((decorations & 0x40))
    ((functions & 1)) && max_fn=$((!max_fn))
    ((decorations & 1)) && max_dec=$((!max_dec))
    if (((flags & 1) && max_fn)) || (((flags & 2) && max_dec)); then
        fail "$what asks for maximise: $motif"
    fi
    actions=$(xprop -id "$window" _NET_WM_ALLOWED_ACTIONS)
    for action in MAXIMIZE_HORZ MAXIMIZE_VERT RESIZE; do
        ! grep -q "_NET_WM_ACTION_$action\b" <<<"$actions" ||
            fail "the window manager offers $action for $what: $actions"
    done
    grep -q '_NET_WM_ACTION_CLOSE\b' <<<"$actions" || fail "$what has no close: $actions"
    grep -q '_NET_WM_ACTION_MINIMIZE\b' <<<"$actions" || fail "$what has no minimise: $actions"
}

# The client area stands in the middle of the screen (openbox keeps no panel).
check_centred() {
    local what=$1 x y w h
    read -r x y w h < <(xwininfo -id "$window" | awk '
        /Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 }
        /^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 } END { print x, y, w, h }')
    local dx=$((2 * x + w - screen_width)) dy=$((2 * y + h - screen_height))
    ((dx >= -2 && dx <= 2 && dy >= -2 && dy <= 2)) ||
        fail "$what is not centred: client at $x,$y size ${w}x$h on a ${screen_width}x$screen_height screen"
}

# In the normal case the program prints nothing at all.
check_quiet() {
    [[ ! -s "$work/$1.log" ]] || fail "the program printed something in the $1"
}

# Every window shows the program's 32 x 32 icon.
check_icon() {
    xprop -id "$window" _NET_WM_ICON | grep -q 'Icon (32 x 32)' || fail "$1 has no 32 x 32 icon"
}

# Asks the window manager to close the window, as its close box does: openbox
# then sends WM_DELETE_WINDOW. The program must end by itself, with status 0.
close_and_expect_exit() {
    local what=$1 status=0
    wmctrl -i -c "$window" || fail "wmctrl could not ask to close $what"
    exited() { ! alive "$app_pid"; }
    wait_until exited || fail "the program did not end after $what was closed"
    wait "$app_pid" || status=$?
    app_pid=""
    ((status == 0)) || fail "the program ended with status $status after $what was closed"
    echo "closing $what ended the run with status 0"
}

# --- A Wayland session with X11 beside it: the main window, closed by its close box

# The Wayland name has no server behind it: a program that tried Wayland first
# would fail or warn, one that runs on X11 shows its window here.
start_program first_run WAYLAND_DISPLAY=wayland-quillrank-test XDG_SESSION_TYPE=wayland
expect_window main "$main_size"
check_fixed_size main_form "$main_size"
check_actions main_form
check_centred main_form
check_icon main_form
close_and_expect_exit main_form
check_quiet first_run

# --- A plain X11 session: Return on New opens the episode 1 editor ------------

start_program second_run XDG_SESSION_TYPE=x11
expect_window main "$main_size"
main_window=$window
xdotool windowactivate "$main_window" 2>/dev/null || true
focused() { [[ "$(xdotool getwindowfocus 2>/dev/null)" == "$main_window" ]]; }
wait_until focused || fail "the main window did not get the keyboard focus"
xdotool key Return

# The editor is shown first, then the main window closes: wait for both.
main_gone() { ! xwininfo -id "$main_window" >/dev/null 2>&1; }
wait_until main_gone || fail "the main window stayed open after Return on New"
expect_window "episode 1 editor" "$keen1_size"
check_fixed_size keen1_form "$keen1_size"
check_actions keen1_form
check_centred keen1_form
check_icon keen1_form
close_and_expect_exit keen1_form
check_quiet second_run

# Gives a window the keyboard focus through the window manager.
focus_window() {
    local id=$1
    xdotool windowactivate "$id" 2>/dev/null || true
    has_focus() { [[ "$(xdotool getwindowfocus 2>/dev/null)" == "$id" ]]; }
    wait_until has_focus || fail "window $id did not get the keyboard focus"
}

# A message box over the open window: a second window titled "Quillrank". OK has
# its focus, so Return closes it.
press_ok_on_message() {
    local what=$1 owner=$window box="" id
    message_up() {
        alive "$app_pid" || fail "the program ended early"
        box=""
        for id in $(quillrank_windows); do [[ "$id" != "$owner" ]] && box=$id; done
        [[ -n "$box" ]]
    }
    wait_until message_up || fail "no message box came up for $what"
    xprop -id "$box" WM_TRANSIENT_FOR | grep -q "window id # $(printf '0x%x' "$owner")" ||
        fail "the message box for $what does not stand over window $owner"
    focus_window "$box"
    xdotool key Return
    message_gone() { ! xwininfo -id "$box" >/dev/null 2>&1 || ! xwininfo -id "$box" | grep -q IsViewable; }
    wait_until message_gone || fail "Return did not close the message box for $what"
    echo "pressed OK on the message box for $what"
}

# --- quillrank SCORES.CK2: loaded into the episode 2 editor --------------------

mkdir -p "$work/games/KEEN2" "$work/games/KEEN3"
given=$work/games/KEEN2/SCORES.CK2
"$sample_scores" k2 "$given" || fail "could not write $given"
start_program third_run "$given"
# "Data loaded!" may be up over it already.
expect_window "load" "$load_size" no
press_ok_on_message "Data loaded!"
expect_window "episode 2 editor" "$keen2_size"
editor=$window

# Saved again from the editor, by real keys, the rows give back the same bytes: the
# editor shows the file. Tab goes from the first name past the names, the scores
# and the cities bars to the path box, then to Save.
focus_window "$editor"
xdotool key --delay 20 $(printf 'Tab %.0s' $(seq 21))
saved=$work/games/KEEN2/AGAIN.CK2
xdotool type --delay 20 "$saved"
xdotool key --delay 20 Tab Return
press_ok_on_message "Data saved!"
cmp "$given" "$saved" || fail "the episode 2 editor did not show the file given: its save differs"
echo "the episode 2 editor showed $given: saved again, it gives the same bytes"
close_and_expect_exit keen2_form

# --- quillrank with a missing SCORES.CK3: the load window waits with it ---------

later=$work/games/KEEN3/SCORES.CK3
start_program fourth_run "$later"
expect_window "load" "$load_size"
load_window=$window
"$sample_scores" k3 "$later" || fail "could not write $later"
focus_window "$load_window"
xdotool key Return
press_ok_on_message "Data loaded! (after Return on the focused Load)"
expect_window "episode 3 editor" "$keen3_size"
echo "the load window held $later with episode 3 chosen and the focus on Load"
close_and_expect_exit keen3_form

echo "PASS: real display"
