#!/usr/bin/env bash
# Runs the real program under the orca screen reader on an X server (Xvfb, openbox),
# with a D-Bus session and the AT-SPI bus of its own, and reads what orca says from
# speech-dispatcher, whose only voice writes each line to a file. Checks the first Tab
# into the load window's path box, its heading said once, and completion's announcements;
# then the preview's notes, over the AT-SPI bus (atspi_reader.py) and as orca says them.
# Usage: screen_reader_test.sh QUILLRANK
set -uo pipefail
source "$(dirname "$0")/script_support.sh"
program=$(realpath "$1")

require_tools Xvfb openbox xdotool xprop orca speech-dispatcher dbus-run-session
reader="$(dirname "$0")/atspi_reader.py"
# The system's Python, which has the AT-SPI bindings (python3-gi, gir1.2-atspi-2.0).
if ! /usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null; then
    echo "SKIP: python3-gi or gir1.2-atspi-2.0 is missing; scripts/install-deps run test installs them (see packages.txt)"
    exit 77
fi
if [[ ! -x /usr/libexec/at-spi-bus-launcher ]]; then
    echo "SKIP: at-spi2-core is missing; scripts/install-deps run test installs it (see packages.txt)"
    exit 77
fi
if [[ -z "${QUILLRANK_OWN_BUS:-}" ]]; then
    QUILLRANK_OWN_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi

patience=${PATIENCE:-30}
work=$(mktemp -d)
pids=()

stop() {
    local pid=$1 deadline=$((SECONDS + 10))
    kill -TERM "$pid" 2>/dev/null || return 0
    while kill -0 "$pid" 2>/dev/null && ((SECONDS < deadline)); do sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}
cleanup() {
    local i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do stop "${pids[i]}"; done
    # Should the server have gone into the background after all.
    [[ -s "$work/speechd.pid" ]] && stop "$(<"$work/speechd.pid")"
    [[ -n "${KEEP:-}" ]] || rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    echo "--- orca said:" >&2
    cat "$work/spoken" >&2 2>/dev/null
    echo "--- the program said:" >&2
    cat "$work/quillrank.log" >&2 2>/dev/null
    exit 1
}

export HOME=$work/home XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/home/.config
sanitize_for_x11
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher/modules" "$work/logs" && chmod 700 "$work" &&
    mkdir -m 700 "$XDG_RUNTIME_DIR"
touch "$work/spoken"
cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<EOF
LogDir "$work/logs"
AddModule "lines" "sd_generic" "lines.conf"
DefaultModule lines
# No sound card: the module writes lines and plays nothing, but needs an audio method
# that loads without a sound server.
AudioOutputMethod "libao"
EOF
# The voice: each message one line in the file.
cat >"$XDG_CONFIG_HOME/speech-dispatcher/modules/lines.conf" <<EOF
GenericExecuteSynth "printf '%s\\\\n' \\'\$DATA\\' >> $work/spoken"
AddVoice "en" "MALE1" "lines"
EOF

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
wait_until grep -q . "$work/display" || fail "Xvfb did not report its display"
export DISPLAY=:$(head -1 "$work/display")
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

# In the foreground, on a socket orca is told of, so that orca starts no server of its own.
socket=$XDG_RUNTIME_DIR/speechd.sock
export SPEECHD_ADDRESS=unix_socket:$socket
speech-dispatcher -s -t 0 -S "$socket" -P "$work/speechd.pid" -C "$XDG_CONFIG_HOME/speech-dispatcher" \
    >/dev/null 2>&1 &
pids+=($!)
wait_until test -S "$socket" || fail "speech-dispatcher did not start"
orca --replace >"$work/orca.log" 2>&1 &
pids+=($!)
openbox >/dev/null 2>&1 &
pids+=($!)

lines() { wc -l <"$work/spoken"; }
# Whether orca has said the line since line number $1.
said_since() { tail -n +"$(($1 + 1))" "$work/spoken" | grep -qxF -- "$2"; }
# Presses a key and waits until orca says the line.
press_until() {
    local from
    from=$(lines)
    xdotool key "$1"
    wait_until said_since "$from" "$2" || fail "after $1, orca did not say: $2"
    mark=$from
}

# orca's own start is the slowest step by far, and slower still on a busy machine.
patience=$((patience * 3)) wait_until said_since 0 "Screen reader on." || fail "orca did not start"
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
wait_until wm_ready || fail "openbox did not start"
folder=$work/f
mkdir -p "$folder/KEEN1" && touch "$folder/KEEN1/SCORES.CK1" "$folder/KEEN1/SCORES.BAK"
cd "$work" || fail "no work folder"
"$program" >"$work/quillrank.log" 2>&1 &
pids+=($!)
first=$!
wait_until said_since 0 "New push button." || fail "orca did not hear the main window"

press_until Tab "selected radio button"
press_until Tab "Load push button."
press_until Return "selected radio button"
heading=$(tail -n +"$((mark + 1))" "$work/spoken" | grep -c "Load existing high score file")
[[ $heading == 1 ]] || fail "the load window's heading was said $heading times"

press_until Tab "High score file path text."

from=$(lines)
xdotool type --delay 20 "$folder/K"
wait_until said_since "$from" "notification 1 name offered, Down to choose." ||
    fail "the list's opening was not announced"
press_until Down "KEEN1."
press_until Return "$folder/KEEN1/"
said_since "$mark" "High score file path text." || fail "the box was not heard again after the pick"
wait_until said_since "$mark" "notification 2 names offered, Down to choose." ||
    fail "the picked folder's list was not announced"

# The preview's notes: read as the notes label's description, and a change of them
# said by orca without the focus moving, once typing pauses.
stop "$first"
head -c 204 /dev/zero >"$folder/KEEN1/SCORES.CK1"
from=$(lines)
"$program" "$folder/KEEN1/SCORES.CK1" >>"$work/quillrank.log" 2>&1 &
pids+=($!)
second=$!
said_loaded() { tail -n +"$((from + 1))" "$work/spoken" | grep -qF "Data loaded!"; }
wait_until said_loaded || fail "orca did not say Data loaded!"
xdotool key Return
atspi() { PATIENCE=$patience /usr/bin/python3 "$reader" "$second" "$@"; }
atspi press Preview || fail "the editor's Preview could not be pressed over AT-SPI"
before=$(atspi description Notes) || fail "the preview's notes were not found over AT-SPI"
[[ -n "$before" ]] || fail "the notes label has no description over AT-SPI"
from=$(lines)
atspi set-text "Score, row 2" 500 || fail "the score of row 2 could not be set over AT-SPI"
changed() { [[ "$(atspi description Notes)" != "$before" ]]; }
wait_until changed || fail "the notes' description did not change with the score: $before"
notes=$(atspi description Notes)
said_notes() { tail -n +"$((from + 1))" "$work/spoken" | grep -qF -- "${notes%%$'\n'*}"; }
wait_until said_notes || fail "orca did not say the new notes: $notes"
echo "orca heard the path box, the heading once, the completion and the preview's notes"
