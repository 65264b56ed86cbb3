#!/usr/bin/env bash
# Runs the real program where a Wayland desktop puts it: on a real compositor
# (weston, nested in a private Xvfb), natively and through weston's own X server
# (XWayland), and for the completion list on plain X11 (openbox) beside them.
#
# - Maximised on native Wayland (as the maximise box of Qt's own title bar asks),
#   the main window, the about box and an episode 1 editor with a typed name take
#   the size they are given, keep their controls as designed, centred, and come back
#   to their design size; the program lives on and ends with status 0, the name kept.
#   The editor is maximised right after the typing, and again while weston is
#   stopped, with a frame of the typed name unanswered.
# - The completion list stands directly above the path box, as wide as it, when it
#   opens and when it shrinks, on openbox, on weston natively and under XWayland:
#   the box and the list are drawn in two pure colours and found on the screen.
# - A message box on native Wayland is wide enough for the whole title in the
#   title bar Qt draws there, and maximised, it leaves the program running.
# - Every other kind of window the program shows, maximised and restored natively,
#   in German, with rows typed into an episode 1 editor: the warning, the question
#   and the notice a Save shows, the preview (its controls centred, its notes
#   changed while maximised; at its own size it follows them), Save picture's file
#   dialog and the question that dialog asks before replacing the picture. The
#   program lives on, ends with status 0 and keeps the typed rows.
#
# Usage: wayland_display_test.sh DESKTOP_DRIVER
#   DESKTOP_DRIVER  the program driven as a user would (tests/desktop_driver.cpp)
# Exits 77 (skipped) when weston, XWayland, the X tools or Qt's Wayland platform
# are missing.
set -euo pipefail

driver=$1

source "$(dirname "$0")/script_support.sh"
require_tools Xvfb openbox weston Xwayland xdotool xwininfo xprop
plugins=$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null || true)
if [[ ! -e "$plugins/platforms/libqwayland-generic.so" ]]; then
    echo "SKIP: Qt's Wayland platform is missing; scripts/install-deps run test installs it (qt6-wayland)"
    exit 77
fi

# Every wait is bounded; this is only how long a failure takes to be reported.
patience=60

work=$(mktemp -d)
xvfb_pid="" wm_pid="" weston_pid="" app_pid=""

cleanup() {
    stop "$app_pid"
    stop "$weston_pid"
    stop "$wm_pid"
    stop "$xvfb_pid"
    rm -rf "$work"
}
trap cleanup EXIT

# Keep the run to our own displays and away from any desktop session the caller has.
unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS \
    QT_AUTO_SCREEN_SCALE_FACTOR QT_QPA_PLATFORMTHEME QT_WAYLAND_DECORATION \
    QT_WAYLAND_DISABLE_WINDOWDECORATION QT_WAYLAND_SHELL_INTEGRATION
export XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$work/runtime"

sanitize_for_x11

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
display_ready() {
    alive "$xvfb_pid" || fail "Xvfb ended"
    [[ -s "$work/display" ]]
}
wait_until display_ready || fail "Xvfb did not report its display"
screen=":$(head -n 1 "$work/display")"

# --- Running the driver ----------------------------------------------------------

# start_driver LOG [VARIABLE=VALUE...] -- ARGUMENT...: the driver in the background.
start_driver() {
    local log=$1
    shift
    local session=()
    while [[ "$1" != -- ]]; do
        session+=("$1")
        shift
    done
    shift
    env -u DISPLAY -u WAYLAND_DISPLAY "${session[@]}" "$driver" "$@" >"$work/$log.log" 2>&1 &
    app_pid=$!
}

# Waits for the driver to end and fails unless it ended with status 0.
expect_driver_exit() {
    local what=$1 status=0
    exited() { ! alive "$app_pid"; }
    wait_until exited || fail "the program did not end ($what)"
    wait "$app_pid" || status=$?
    app_pid=""
    ((status == 0)) || fail "the program ended with status $status ($what)"
}

driver_said() {
    grep -qx -- "$2" "$work/$1.log"
}

# --- The completion list against its box, on the screen ----------------------------

# Where the two colours stand on the Xvfb screen: sets cyan and magenta to "X Y W H".
cyan="" magenta=""
look_at_screen() {
    local out
    out=$(env -u WAYLAND_DISPLAY DISPLAY="$screen" QT_QPA_PLATFORM=xcb "$driver" grab 2>/dev/null) ||
        return 1
    cyan=$(sed -n 's/^cyan \([0-9].*\)/\1/p' <<<"$out")
    magenta=$(sed -n 's/^magenta \([0-9].*\)/\1/p' <<<"$out")
}

# The list directly above the box: its inside, of the height the program gave it,
# ends a frame's width above the box's inside, and starts as far left.
list_height=0
list_above_box() {
    alive "$app_pid" || fail "the program ended early"
    look_at_screen || return 1
    [[ -n "$cyan" && -n "$magenta" ]] || return 1
    local bx by bw bh lx ly lw lh
    read -r bx by bw bh <<<"$cyan"
    read -r lx ly lw lh <<<"$magenta"
    local gap=$((by - (ly + lh))) dx=$((bx - lx))
    ((lh == list_height && gap >= 1 && gap <= 6 && dx >= -3 && dx <= 3 && lw <= bw + 6 &&
        lw >= bw - 20))
}

# check_completion WHERE [VARIABLE=VALUE...]: types into the load window's path box
# and checks the list, once with eight rows and once shrunk to one.
check_completion() {
    local where=$1
    shift
    local folder=$work/folder
    rm -rf "$folder"
    mkdir "$folder"
    touch "$folder"/s{0..9} "$folder/sample"
    start_driver "completion_$where" "$@" -- completion "$folder"
    painted() {
        alive "$app_pid" || fail "the program ended early ($where)"
        driver_said "completion_$where" "box painted"
    }
    wait_until painted || fail "the path box was never painted ($where)"
    # The go-ahead to type once the box stands at the same place on two looks at the
    # screen a moment apart: its window is where the window manager puts it.
    local last=""
    box_stands_still() {
        look_at_screen || return 1
        [[ -n "$cyan" ]] || return 1
        local seen=$cyan
        [[ "$seen" == "$last" ]] && return 0
        last=$seen
        sleep 0.3
        return 1
    }
    wait_until box_stands_still || fail "$where: the path box never stood still on the screen"
    touch "$folder/next"
    local rows
    for rows in 8 1; do
        shown() {
            alive "$app_pid" || fail "the program ended early ($where)"
            driver_said "completion_$where" "popup $rows [0-9]*"
        }
        wait_until shown || fail "no list of $rows rows came up ($where)"
        list_height=$(sed -n "s/^popup $rows \([0-9]*\)$/\1/p" "$work/completion_$where.log")
        wait_until list_above_box ||
            fail "$where: the list of $rows rows is not directly above the box: box ${cyan:-not seen}, list ${magenta:-not seen}"
        echo "$where: the list of $rows rows stands directly above the box (box $cyan, list $magenta)"
        touch "$folder/next"
    done
    expect_driver_exit "completion on $where"
}

# --- Plain X11 under openbox ---------------------------------------------------------

DISPLAY=$screen openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
wm_ready() {
    alive "$wm_pid" || fail "openbox ended"
    DISPLAY=$screen xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}
wait_until wm_ready || fail "openbox did not take the display"
check_completion openbox DISPLAY="$screen" QT_QPA_PLATFORM=xcb
stop "$wm_pid"
wm_pid=""

# --- weston, nested in the Xvfb, with its own X server ------------------------------

# No panel, no on-screen keyboard over the windows: only the program is on the screen.
cat >"$work/weston.ini" <<'EOF'
[core]
idle-time=0
[shell]
panel-position=none
background-color=0xff303030
[input-method]
path=
EOF
socket=quillrank-test-$$
DISPLAY=$screen weston --config="$work/weston.ini" --backend=x11-backend.so --socket="$socket" \
    --width=1024 --height=768 --xwayland >"$work/weston.log" 2>&1 &
weston_pid=$!
xwayland=""
weston_ready() {
    alive "$weston_pid" || fail "weston ended"
    [[ -S "$XDG_RUNTIME_DIR/$socket" ]] || return 1
    xwayland=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$work/weston.log")
    [[ -n "$xwayland" ]]
}
wait_until weston_ready || fail "weston did not open its socket and X display"
# weston's seat has the keyboard while its X window has the X focus.
output=""
find_output() {
    output=$(DISPLAY=$screen xwininfo -root -children 2>/dev/null |
        awk '/"Weston Compositor/ { print $1; exit }')
    [[ -n "$output" ]]
}
wait_until find_output || fail "weston's output window did not come up"
DISPLAY=$screen xdotool windowfocus "$output" || fail "could not focus weston's window"
echo "weston runs on $screen, its socket $socket, its X server $xwayland"

# In a sanitizer build, Qt's Wayland platform leaves its protocol objects to the end
# of the run, and a plugin it unloads leaves memory no suppression can name: the leak
# check is off for the native runs alone; the other checks stay, and the X11 runs keep
# the leak check.
native=(WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0")

# Maximised and restored: the compositor ends a client whose window keeps another
# size than the maximised one it was given. The driver stops weston for a while, as
# a busy compositor is slow to answer; every wait here outlasts that.
start_driver maximise "${native[@]}" -- maximise "$weston_pid"
expect_driver_exit "maximise on weston"
for line in "maximised main_form from .* its controls centred" "restored main_form to .*" \
    "maximised about_form from .* its controls centred" "restored about_form to .*" \
    "maximised keen1_form from .* its controls centred" "restored keen1_form to .*" \
    "the compositor was stopped for a second" "the typed name is kept"; do
    driver_said maximise "$line" || fail "the maximise run did not say \"$line\""
done
grep -i 'maximised\|restored' "$work/maximise.log"
echo "maximised and restored on weston: the program lived on and ended with status 0"

check_completion weston "${native[@]}"
check_completion xwayland DISPLAY="$xwayland" QT_QPA_PLATFORM=xcb

start_driver message "${native[@]}" -- message
expect_driver_exit "message box on weston"
read -r frame needs < <(sed -n 's/^message box frame \([0-9]*\), client [0-9]*, the title bar needs \([0-9]*\)$/\1 \2/p' \
    "$work/message.log")
[[ -n "${needs:-}" ]] || fail "the message box run said nothing of its width"
((frame >= needs)) || fail "the message box is $frame px wide with its frame; its title bar needs $needs"
echo "the message box is $frame px wide with its frame; its title bar needs $needs"
driver_said message "maximised the message box to .*" || fail "the message box was not maximised"
echo "maximised on weston, the message box left the program running"

# German, as the longer texts make other sizes; the locale names only German.
mkdir "$work/rows"
start_driver every_kind "${native[@]}" LANGUAGE= LC_ALL= LC_MESSAGES= LANG=de_DE.UTF-8 -- \
    every-kind "$work/rows"
expect_driver_exit "every kind of window on weston"
for line in "the warning box says \"Etwas stimmt nicht, wahrscheinlich mit den Punktzahlen.\"" \
    "maximised the warning box from .*" "restored the warning box to .*" \
    "maximised the question box from .*" "restored the question box to .*" \
    "the notice box says \"Daten gespeichert!\"" \
    "maximised the notice box from .*" "restored the notice box to .*" \
    "saved the typed rows" "the notes changed while the preview was maximised" \
    "maximised preview_form from .* its controls centred" "restored preview_form to .*" \
    "the preview followed its notes" \
    "maximised the file dialog from .*" "restored the file dialog to .*" \
    "maximised the file dialog's question from .*" "restored the file dialog's question to .*" \
    "replaced the picture" "the typed rows are kept"; do
    driver_said every_kind "$line" || fail "the run of every kind of window did not say \"$line\""
done
grep -i 'maximised\|restored' "$work/every_kind.log"
echo "every kind of window maximised and restored on weston: the program lived on, the rows kept"

echo "PASS: wayland display"
