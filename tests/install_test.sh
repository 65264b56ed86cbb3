#!/usr/bin/env bash
# Installs the build into a temporary prefix with cmake --install and checks that
# exactly the expected files arrive, and that they fit together: the desktop
# entry names the installed program and icon and opens the score files' type,
# the icons have the sizes their folders say, the metainfo carries the
# project's version and licence, the manual page and the changelog are gzipped
# and name the version, and the copyright file carries LICENSE's text. Last,
# the freedesktop.org tools read the installed type: a file named SCORES.CK2 is
# of it, another .CK1 file is not.
#
# Usage: install_test.sh BUILD_DIR SOURCE_DIR VERSION APP_ID
# Exits 77 (skipped) before the last part when update-mime-database, xdg-mime or
# mimetype (the type finder xdg-mime uses outside a desktop session) is missing.
set -euo pipefail

build=$1 source=$2 version=$3 app_id=$4

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

source "$(dirname "$0")/script_support.sh"

"${CMAKE:-cmake}" --install "$build" --prefix "$prefix" >"$work/install.log" || {
    cat "$work/install.log" >&2
    fail "cmake --install failed"
}

sizes=(16 32 48 64 128 256)
expected=(
    bin/quillrank
    share/applications/quillrank.desktop
    share/mime/packages/quillrank.xml
    "share/metainfo/$app_id.metainfo.xml"
    share/doc/quillrank/readme.txt
    share/doc/quillrank/copyright
    share/doc/quillrank/changelog.gz
    share/man/man1/quillrank.1.gz
    share/quillrank/translations/quillrank_de.qm
)
for size in "${sizes[@]}"; do expected+=("share/icons/hicolor/${size}x${size}/apps/quillrank.png"); done

diff <(printf '%s\n' "${expected[@]}" | sort) <(cd "$prefix" && find . -type f -printf '%P\n' | sort) ||
    fail "the installed files differ from the expected ones (< expected, > installed)"

[[ -x "$prefix/bin/quillrank" ]] || fail "bin/quillrank is not executable"
# The installed program finds its translation in the prefix it was installed to.
help=$(env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=de_DE.UTF-8 "$prefix/bin/quillrank" --help) ||
    fail "the installed program's --help failed in a German locale"
grep -qF "Zeigt diese Hilfe und beendet das Programm." <<<"$help" ||
    fail "the installed program's --help is not German in a German locale: $help"
help=$(env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=C.UTF-8 "$prefix/bin/quillrank" --help) ||
    fail "the installed program's --help failed in the C locale"
grep -qF "Shows this help and ends." <<<"$help" ||
    fail "the installed program's --help is not English in the C locale: $help"
cmp "$source/readme.txt" "$prefix/share/doc/quillrank/readme.txt" || fail "readme.txt differs"
cmp "$source/src/windows/resources/quillrank.png" "$prefix/share/icons/hicolor/32x32/apps/quillrank.png" ||
    fail "the 32 x 32 icon is not the window icon"

# A PNG's width and height are the big-endian words at bytes 16 and 20.
png_size() {
    local b
    read -r -a b < <(od -An -tu1 -j16 -N8 "$1")
    echo "$(((b[2] << 8) | b[3]))x$(((b[6] << 8) | b[7]))"
}
for size in "${sizes[@]}"; do
    icon=$prefix/share/icons/hicolor/${size}x${size}/apps/quillrank.png
    [[ "$(head -c 8 "$icon" | od -An -tx1 | tr -d ' \n')" == 89504e470d0a1a0a ]] ||
        fail "$icon is not a PNG"
    [[ "$(png_size "$icon")" == "${size}x${size}" ]] ||
        fail "$icon is $(png_size "$icon"), not ${size}x${size}"
done

desktop=$prefix/share/applications/quillrank.desktop
entry() { sed -n "s/^$1=//p" "$desktop"; }
[[ "$(entry Name)" == Quillrank ]] || fail "the desktop entry's Name is '$(entry Name)'"
[[ -n "$(entry Comment)" ]] || fail "the desktop entry has no Comment"
# A German desktop shows the entry's words in German: each text of the entry has its
# German beside it.
for key in GenericName Comment Keywords; do
    [[ -n "$(entry "$key\\[de\\]")" ]] || fail "the desktop entry has no $key[de]"
    [[ "$(entry "$key\\[de\\]")" != "$(entry "$key")" ]] || fail "the desktop entry's $key[de] is English"
done
[[ "$(entry Exec)" == "quillrank %f" ]] || fail "the desktop entry runs '$(entry Exec)', not 'quillrank %f'"
[[ "$(entry Icon)" == quillrank ]] || fail "the desktop entry's icon is '$(entry Icon)', not quillrank"
[[ "$(entry Categories)" == *Game\;* ]] || fail "the desktop entry is not in Game: $(entry Categories)"

mime_type=application/x-commander-keen-scores
[[ "$(entry MimeType)" == "$mime_type;" ]] || fail "the desktop entry opens '$(entry MimeType)', not $mime_type"

# The type: one, with its comment, claiming the three score files by their whole names.
mime=$prefix/share/mime/packages/quillrank.xml
[[ "$(grep -c '<mime-type ' "$mime")" == 1 ]] || fail "quillrank.xml does not define exactly one type"
grep -q "<mime-type type=\"$mime_type\">" "$mime" || fail "quillrank.xml does not define $mime_type"
grep -q '<comment>Commander Keen high scores</comment>' "$mime" || fail "quillrank.xml has not the comment"
grep -q '<comment xml:lang="de">Commander-Keen-Highscores</comment>' "$mime" ||
    fail "quillrank.xml has not the German comment"
globs=$(grep -o '<glob [^>]*>' "$mime" | sort | tr '\n' ' ')
[[ "$globs" == '<glob pattern="SCORES.CK1"/> <glob pattern="SCORES.CK2"/> <glob pattern="SCORES.CK3"/> ' ]] ||
    fail "quillrank.xml claims other names than the three score files: $globs"

metainfo=$prefix/share/metainfo/$app_id.metainfo.xml
grep -q "<id>$app_id</id>" "$metainfo" || fail "the metainfo's id is not $app_id"
grep -q '<launchable type="desktop-id">quillrank.desktop</launchable>' "$metainfo" ||
    fail "the metainfo does not launch quillrank.desktop"
releases=$(grep -o '<release version="[^"]*"' "$metainfo" | sed 's/.*="//; s/"$//')
[[ "$releases" == "$version" ]] || fail "the metainfo's release is '$releases', the project's version $version"
! grep -q '@' "$metainfo" || fail "the metainfo has an unconfigured @VARIABLE@"
grep -q '<project_license>MIT</project_license>' "$metainfo" || fail "the metainfo's licence is not MIT"

# gzip -t checks the whole stream; -n left no name and no time stamp in the header
# (its flags byte is 0 and its time is 0), so the file is the same at every build.
gzipped() {
    gzip -t "$1" || fail "$1 is not gzipped"
    [[ "$(od -An -tx1 -j3 -N5 "$1" | tr -d ' \n')" == 0000000000 ]] ||
        fail "$1 carries a name or a time stamp"
}
man=$prefix/share/man/man1/quillrank.1.gz
gzipped "$man"
zcat "$man" | grep -q "^\.TH QUILLRANK 1 .*\"Quillrank $version\"" || fail "the manual page's heading lacks the version"
! zcat "$man" | grep -q '@' || fail "the manual page has an unconfigured @VARIABLE@"
changelog=$prefix/share/doc/quillrank/changelog.gz
gzipped "$changelog"
[[ "$(zcat "$changelog" | head -n 1)" == "quillrank ($version) unstable; urgency=medium" ]] ||
    fail "the changelog does not start at the version $version: $(zcat "$changelog" | head -n 1)"

copyright=$prefix/share/doc/quillrank/copyright
head -n 1 "$copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' ||
    fail "the copyright file is not in Debian's machine-readable format"
grep -q '^License: Expat$' "$copyright" || fail "the copyright file does not name the MIT (Expat) licence"
# The licence's own paragraph, the last, with its indentation and " ." undone, is
# LICENSE below its copyright line.
licence_text() {
    awk '/^License: Expat$/ { start = NR } { line[NR] = $0 }
         END { for (i = start + 1; i <= NR; i++) print line[i] }' "$1" | sed 's/^ //; s/^\.$//'
}
diff <(licence_text "$copyright") \
    <(sed '1,/^Copyright (c)/d' "$source/LICENSE" | sed '/./,$!d') ||
    fail "the copyright file's licence differs from LICENSE"
grep -q "^Copyright: $(sed -n 's/^Copyright (c) //p' "$source/LICENSE")\$" "$copyright" ||
    fail "the copyright file's holder differs from LICENSE's"

grep -q "<mediatype>$mime_type</mediatype>" "$metainfo" || fail "the metainfo does not name $mime_type"

echo "cmake --install gives the ${#expected[@]} files"

# --- The type as the desktop reads it -------------------------------------------

require_tools update-mime-database xdg-mime mimetype
# Only the temporary prefix and the system's types: no types the caller installed for
# themselves, and no desktop's own tool.
export XDG_DATA_HOME=$work/data-home XDG_DATA_DIRS=$prefix/share:/usr/local/share:/usr/share
update-mime-database "$prefix/share/mime" >"$work/update-mime.log" 2>&1 || {
    cat "$work/update-mime.log" >&2
    fail "update-mime-database failed on the installed type"
}
[[ ! -s "$work/update-mime.log" ]] || fail "update-mime-database: $(cat "$work/update-mime.log")"

games=$work/games
mkdir -p "$games/KEEN2" "$games/keen1"
head -c 204 /dev/zero >"$games/KEEN2/SCORES.CK2"
head -c 204 /dev/zero >"$games/keen1/scores.ck1"
head -c 204 /dev/zero >"$games/keen1/LEVEL01.CK1"
filetype() {
    env -u KDE_FULL_SESSION -u GNOME_DESKTOP_SESSION_ID -u DESKTOP_SESSION \
        XDG_CURRENT_DESKTOP=X-Generic xdg-mime query filetype "$1"
}
for score_file in "$games/KEEN2/SCORES.CK2" "$games/keen1/scores.ck1"; do
    type=$(filetype "$score_file") || fail "xdg-mime query filetype failed on $score_file"
    [[ "$type" == "$mime_type" ]] || fail "xdg-mime gives $score_file the type '$type', not $mime_type"
done
type=$(filetype "$games/keen1/LEVEL01.CK1") || fail "xdg-mime query filetype failed on LEVEL01.CK1"
[[ "$type" != "$mime_type" ]] || fail "xdg-mime claims LEVEL01.CK1 for $mime_type"

echo "PASS: cmake --install gives the ${#expected[@]} files; xdg-mime knows SCORES.CK2, not LEVEL01.CK1 ($type)"
