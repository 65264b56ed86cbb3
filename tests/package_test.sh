#!/usr/bin/env bash
# Builds the Debian package with CPack from the build, unpacks it into a
# temporary folder, checks its fields, its file list and its computed
# dependencies, and starts the unpacked program.
#
# Usage: package_test.sh BUILD_DIR VERSION APP_ID
# Exits 77 (skipped) when the Debian packaging tools are missing.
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
[[ "$(field Section)" == games ]] || fail "Section is '$(field Section)'"
[[ "$(field Maintainer)" == *'<'*@*'>' ]] || fail "Maintainer '$(field Maintainer)' has no address"
[[ -n "$(field Description)" ]] || fail "the package has no Description"

# The dependencies come from the program's libraries (dpkg-shlibdeps).
depends=$(field Depends)
echo "Depends: $depends"
for library in libqt6widgets6 libqt6gui6 libqt6core6 libc6; do
    grep -Eq "(^|, )$library( |,|$)" <<<"$depends" || fail "Depends does not name $library"
done

expected=(
    usr/bin/quillrank
    usr/share/applications/quillrank.desktop
    usr/share/mime/packages/quillrank.xml
    "usr/share/metainfo/$app_id.metainfo.xml"
    usr/share/doc/quillrank/readme.txt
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

echo "PASS: the package builds, unpacks and starts"
