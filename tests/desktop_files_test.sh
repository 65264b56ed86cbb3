#!/usr/bin/env bash
# Validates the desktop entry and the AppStream metainfo as cmake --install puts
# them in place (so the configured version is what is checked), with the
# freedesktop.org and AppStream validators. Warnings count as failures.
#
# Usage: desktop_files_test.sh BUILD_DIR APP_ID
# Exits 77 (skipped) when the validators are missing.
set -euo pipefail

build=$1 app_id=$2

source "$(dirname "$0")/script_support.sh"
require_tools desktop-file-validate appstreamcli

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
"${CMAKE:-cmake}" --install "$build" --prefix "$prefix" >"$work/install.log" || {
    cat "$work/install.log" >&2
    echo "FAIL: cmake --install failed" >&2
    exit 1
}

status=0
desktop=$prefix/share/applications/quillrank.desktop
# desktop-file-validate exits 0 on warnings; only hints may pass.
if ! report=$(desktop-file-validate "$desktop" 2>&1) || grep -Eq ': (error|warning):' <<<"$report"; then
    echo "FAIL: desktop-file-validate: $report" >&2
    status=1
else
    echo "desktop-file-validate: valid${report:+ ($report)}"
fi

metainfo=$prefix/share/metainfo/$app_id.metainfo.xml
if ! appstreamcli validate --no-net --explain "$metainfo"; then
    echo "FAIL: appstreamcli validate" >&2
    status=1
fi
# The whole tree: the metainfo's launchable must find the desktop entry and its icon.
if ! appstreamcli validate-tree --no-net --explain "$prefix"; then
    echo "FAIL: appstreamcli validate-tree" >&2
    status=1
fi

((status == 0)) && echo "PASS: desktop entry and metainfo"
exit "$status"
