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

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
