# Sourced by the shell tests.

# Skips the test (exit 77, which CTest reports as skipped) when a tool is missing.
require_tools() {
    local tool
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null; then
            echo "SKIP: $tool is missing; scripts/install-deps run test installs it (see packages.txt)"
            exit 77
        fi
    done
}

# Fails; a test that keeps logs in $work shows them.
fail() {
    echo "FAIL: $*" >&2
    local log
    for log in "${work:-/nonexistent}"/*.log; do
        [[ -s "$log" ]] && { echo "--- $(basename "$log")"; cat "$log"; } >&2
    done
    exit 1
}

# ---- For the tests that start displays and programs: wait_until waits at most
# $patience seconds.

# A process that has exited but is not yet reaped still has /proc/PID: a zombie.
alive() {
    local stat
    # Read by cat: a redirection that fails when the process has just gone would end
    # the shell.
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    stat=${stat##*) }
    [[ ${stat%% *} != Z ]]
}

# Ends a process of ours: politely first, so that Xvfb removes its lock and socket.
stop() {
    local pid=$1 deadline=$((SECONDS + 10))
    [[ -n "$pid" ]] || return 0
    kill -TERM "$pid" 2>/dev/null || return 0
    while alive "$pid" && ((SECONDS < deadline)); do sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

# Runs a check until it succeeds or the patience runs out.
wait_until() {
    local deadline=$((SECONDS + patience))
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
}

# For the program in a sanitizer build on X11: libdbus leaks when Qt finds no session
# bus, and the leak check would turn that into a failed exit (leaks anywhere else are
# still reported; the caller's own suppressions are kept, since a later
# suppressions= replaces an earlier); and libxkbcommon-x11 hands strndup a keymap
# name without a final zero, which strict string checks report at every xcb start.
sanitize_for_x11() {
    echo 'leak:libdbus-1.so' >"$work/lsan.supp"
    if [[ "${LSAN_OPTIONS:-}" =~ (^|:)suppressions=([^:]*) && -r "${BASH_REMATCH[2]}" ]]; then
        cat "${BASH_REMATCH[2]}" >>"$work/lsan.supp"
    fi
    export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$work/lsan.supp:print_suppressions=0"
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}strict_string_checks=0"
}
