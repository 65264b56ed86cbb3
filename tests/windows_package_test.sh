#!/usr/bin/env bash
# The Windows zip and installer of scripts/package-windows, under Wine in a prefix of
# the test's own: the unpacked zip runs with nothing else installed, in German for a
# German locale (the translations beside it found); the installer puts the program
# in the user's own programs folder without administrator rights, with a Start-menu
# entry, "Open with" for .CK1, .CK2 and .CK3 that takes none of them over, and an
# uninstaller that takes all of that away again.
#
# Usage: windows_package_test.sh SETUP.EXE ZIP
set -euo pipefail
setup=$1 zip=$2

source "$(dirname "$0")/script_support.sh"
require_tools wine wineserver unzip
patience=60

work=$(mktemp -d "${TMPDIR:-/tmp}/quillrank-package.XXXXXX")
export WINEPREFIX="$work/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
    [[ -d "$WINEPREFIX" ]] && timeout 30 wineserver -k 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$WINEPREFIX"
# Wine's services start with the server and would hold a command's output open.
wineserver -p60
timeout 120 wineboot --init </dev/null >"$work/wineboot.log" 2>&1 || fail "wineboot failed"

# Runs a Windows program with a bounded wait; its standard output and error are
# pipes, where the program writes UTF-8.
run() { timeout 60 wine "$@" </dev/null; }

# --- The zip, unpacked
mkdir "$work/unpacked"
unzip -q "$zip" -d "$work/unpacked"
folder=$(echo "$work"/unpacked/quillrank-*)
[[ -f "$folder/quillrank.exe" ]] || fail "the zip holds no quillrank-VERSION/quillrank.exe"
for file in Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll platforms/qwindows.dll \
    styles/qwindowsvistastyle.dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll \
    translations/quillrank_de.qm translations/qtbase_de.qm readme.txt LICENSE.txt qt.conf; do
    [[ -f "$folder/$file" ]] || fail "the zip lacks $file"
done
if x86_64-w64-mingw32-objdump -h "$folder/quillrank.exe" 2>/dev/null | grep -q '\.debug'; then
    fail "quillrank.exe is not stripped"
fi
version=$(run "$folder/quillrank.exe" --version 2>&1) || fail "--version failed: $version"
[[ "$version" == "Quillrank "* ]] || fail "--version printed '$version'"
help=$(LANG=de_DE.UTF-8 run "$folder/quillrank.exe" --help 2>&1) || fail "--help failed: $help"
[[ "$help" == *"Zeigt diese Hilfe und beendet das Programm."* ]] ||
    fail "the unpacked program's help is not German: $help"

# --- The installer, silent, then the uninstaller
run "$setup" /S || fail "the installer failed"
user_dir=$(echo "$WINEPREFIX"/drive_c/users/*/AppData)
installed="$user_dir/Local/Programs/Quillrank"
[[ -f "$installed/quillrank.exe" && -f "$installed/uninstall.exe" ]] ||
    fail "nothing installed in the user's programs folder"
[[ -f "$installed/platforms/qwindows.dll" && -f "$installed/translations/quillrank_de.qm" ]] ||
    fail "the installed folder lacks the plugins or the translations"
menu="$user_dir/Roaming/Microsoft/Windows/Start Menu/Programs/Quillrank.lnk"
[[ -f "$menu" ]] || fail "no Start-menu entry"
[[ "$(run "$installed/quillrank.exe" --version 2>&1)" == "$version" ]] ||
    fail "the installed program does not run"

reg() { run reg query "$@" 2>&1 | tr -d '\r'; }
for ending in CK1 CK2 CK3; do
    reg "HKCU\\Software\\Classes\\.$ending\\OpenWithList\\quillrank.exe" >/dev/null ||
        fail ".$ending does not offer Quillrank"
    # Not their program: the ending's own default stays unset.
    default=$(reg "HKCU\\Software\\Classes\\.$ending" /ve | sed -n 's/.*REG_SZ *//p')
    [[ -z "$default" || "$default" == "(value not set)" ]] ||
        fail ".$ending was given the default program '$default'"
done
command=$(reg 'HKCU\Software\Classes\Applications\quillrank.exe\shell\open\command' /ve)
[[ "$command" == *'quillrank.exe" "%1"'* ]] || fail "no open command: $command"
reg 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quillrank' /v UninstallString \
    >/dev/null || fail "no entry in the uninstall list"

# The uninstaller copies itself away and returns at once: wait for its work.
run "$installed/uninstall.exe" /S || fail "the uninstaller failed"
gone() { [[ ! -e "$installed" && ! -e "$menu" ]]; }
wait_until gone || fail "the uninstaller left: $(find "$installed" "$menu" 2>/dev/null | tr '\n' ' ')"
for key in 'HKCU\Software\Classes\Applications\quillrank.exe' \
    'HKCU\Software\Classes\.CK1\OpenWithList\quillrank.exe' \
    'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quillrank' 'HKCU\Software\Quillrank'; do
    if reg "$key" >/dev/null; then fail "the uninstaller left $key"; fi
done
echo "PASS: the zip runs unpacked, in German for a German locale; the installer installs, offers, and uninstalls"
