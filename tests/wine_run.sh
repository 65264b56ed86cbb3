#!/usr/bin/env bash
# CTest's way of running a test program of the Windows build here: under Wine, with
# Qt's and the mingw runtime's DLLs on Wine's path. Usage: wine_run.sh QT_BIN_DIR
# PROGRAM [ARGUMENTS...]. Wine hands no QT_* variable on to a Windows program, but
# WINEQT_* arrives there as QT_*; QUILLRANK_TEST_PLATFORM, when set, chooses Qt's
# platform in place of the test's own (offscreen), and QUILLRANK_TEST_FONTS the folder
# the offscreen platform finds its fonts in. Run from scripts/test-windows, which
# sets up the Wine prefix, the X display and its window manager.
set -euo pipefail
qt_bin=$1
shift
command -v wine >/dev/null || { echo "wine is not installed (Debian package wine)"; exit 77; }

windows_path() { printf 'Z:%s' "${1//\//\\}"; }
gcc_dir=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
winepath=$(windows_path "$qt_bin")
for dir in "$gcc_dir" /usr/x86_64-w64-mingw32/lib; do
    winepath+=";$(windows_path "$dir")"
done
export WINEPATH="$winepath${WINEPATH:+;$WINEPATH}"

for name in ${!QT_*}; do
    export "WINE$name=${!name}"
done
[[ -z "${QUILLRANK_TEST_PLATFORM:-}" ]] || export WINEQT_QPA_PLATFORM="$QUILLRANK_TEST_PLATFORM"
[[ -z "${QUILLRANK_TEST_FONTS:-}" ]] || export WINEQT_QPA_FONTDIR="$(windows_path "$QUILLRANK_TEST_FONTS")"
# Qt Test prints through the debugger channel unless told to use standard error.
export WINEQT_FORCE_STDERR_LOGGING=1
export WINEDEBUG=${WINEDEBUG:--all}
exec wine "$@"
