#!/usr/bin/env bash
# Builds the Debian package with CPack from the build, unpacks it into a
# temporary folder, checks its fields, its file list and its dependencies, and
# starts the unpacked program. Last, Debian's own checker, lintian, must find no
# error and no warning but the placeholder maintainer's address.
#
# Usage: package_test.sh BUILD_DIR VERSION APP_ID
# Exits 77 (skipped) when the Debian packaging tools are missing, and after all
# the other checks have passed when lintian is.
set -euo pipefail

build=$1 version=$2 app_id=$3

source "$(dirname "$0")/script_support.sh"
require_tools "${CPACK:-cpack}" dpkg-deb dpkg-shlibdeps file timeout

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"${CPACK:-cpack}" -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 || {
    cat "$work/cpack.log" >&2
    fail "cpack -G DEB failed"
}
debs=("$work"/out/*.deb)
[[ ${#debs[@]} -eq 1 && -f "${debs[0]}" ]] || fail "cpack made ${#debs[@]} packages: ${debs[*]}"
deb=${debs[0]}
echo "built $(basename "$deb")"

field() { dpkg-deb -f "$deb" "$1"; }
[[ "$(field Package)" == quillrank ]] || fail "Package is '$(field Package)'"
[[ "$(field Version)" == "$version" ]] || fail "Version is '$(field Version)', the project's $version"
[[ "$(field Architecture)" == "$(dpkg --print-architecture)" ]] ||
    fail "Architecture is '$(field Architecture)'"
[[ "$(field Section)" == utils ]] || fail "Section is '$(field Section)'"
[[ "$(field Maintainer)" == *'<'*@*'>' ]] || fail "Maintainer '$(field Maintainer)' has no address"
[[ -n "$(field Description)" ]] || fail "the package has no Description"

# The dependencies come from the program's libraries (dpkg-shlibdeps), and from
# what Qt loads at run time: the platform plugins, which shlibdeps cannot see.
depends=$(field Depends)
echo "Depends: $depends"
for package in qt6-qpa-plugins libqt6widgets6 libqt6gui6 libqt6core6 libxcb1 libc6; do
    grep -Eq "(^|, )$package( |,|$)" <<<"$depends" || fail "Depends does not name $package"
done
# Wayland's plugin is only needed on a desktop that offers no X11, Qt's translations
# only for the standard buttons in another language than English.
[[ "$(field Recommends)" == "qt6-wayland, qt6-translations-l10n" ]] ||
    fail "Recommends is '$(field Recommends)', not 'qt6-wayland, qt6-translations-l10n'"

expected=(
    usr/bin/quillrank
    usr/share/applications/quillrank.desktop
    usr/share/mime/packages/quillrank.xml
    "usr/share/metainfo/$app_id.metainfo.xml"
    usr/share/doc/quillrank/readme.txt
    usr/share/doc/quillrank/copyright
    usr/share/doc/quillrank/changelog.gz
    usr/share/man/man1/quillrank.1.gz
    usr/share/quillrank/translations/quillrank_de.qm
)
for size in 16 32 48 64 128 256; do
    expected+=("usr/share/icons/hicolor/${size}x${size}/apps/quillrank.png")
done
listed=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./||' | sort)
diff <(printf '%s\n' "${expected[@]}" | sort) <(echo "$listed") ||
    fail "the package's files differ from the expected ones (< expected, > packaged)"

root=$work/root
dpkg-deb -x "$deb" "$root"
[[ -x "$root/usr/bin/quillrank" ]] || fail "usr/bin/quillrank is not executable"

# With no argument the program runs until its last window closes, so a start
# that works is one still running when timeout ends it (status 124). A missing
# library (127) or a crash ends it sooner with another status.
status=0
QT_QPA_PLATFORM=offscreen timeout 3 "$root/usr/bin/quillrank" >"$work/run.log" 2>&1 || status=$?
if ((status != 124)); then
    cat "$work/run.log" >&2
    fail "the unpacked program ended by itself with status $status"
fi

version_line=$("$root/usr/bin/quillrank" --version) || fail "the unpacked program's --version failed"
[[ "$version_line" == "Quillrank $version" ]] || fail "the unpacked program says '$version_line'"
# In a German locale it finds its translation beside itself, wherever it is unpacked.
help=$(env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=de_DE.UTF-8 "$root/usr/bin/quillrank" --help) ||
    fail "the unpacked program's --help failed in a German locale"
grep -qF "Zeigt diese Hilfe und beendet das Programm." <<<"$help" ||
    fail "the unpacked program's --help is not German in a German locale: $help"

echo "the package builds, unpacks and starts"

if ! command -v lintian >/dev/null; then
    echo "SKIP: lintian is missing; scripts/install-deps run test installs it (see packages.txt)"
    exit 77
fi
# While the maintainer is the placeholder, its address has no real mail host, in
# the Maintainer field and in the changelog it signs; nothing else may be reported.
allowed=()
[[ "$(field Maintainer)" == *@invalid'>' ]] && allowed=(bogus-mail-host bogus-mail-host-in-debian-changelog)
# With --fail-on none lintian ends with a failure only when it could not check.
status=0
lintian --fail-on none --no-tag-display-limit "$deb" >"$work/lintian.log" 2>&1 || status=$?
if ((status != 0)); then
    cat "$work/lintian.log" >&2
    fail "lintian could not check the package (status $status)"
fi
reported=$(grep -E '^[EW]: ' "$work/lintian.log" || true)
unexpected=$(grep -Ev "^[EW]: quillrank: ($(IFS='|'; echo "${allowed[*]:-none}")) " <<<"$reported" || true)
if [[ -n "$unexpected" ]]; then
    cat "$work/lintian.log" >&2
    fail "lintian reports errors or warnings"
fi
echo "lintian: ${reported:-no errors and no warnings}"

echo "PASS: the package builds, unpacks, starts and satisfies lintian"
