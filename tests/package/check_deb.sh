#!/usr/bin/env bash
# Checks the Debian package: its control fields, its files, and both programs run from a fresh
# root it is unpacked into (dpkg -x).
#   check_deb.sh [--full] DEB           the package scripts/package built; --full: it must also
#                                       have man pages and shlibdeps' dependencies
#   check_deb.sh --build BUILD_DIR      makes the package of a build tree with cpack first
#                                       (dependencies from dpkg-shlibdeps when it is installed)
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

full=0
if [ "${1:-}" = --full ]; then
    full=1
    shift
fi
if [ "${1:-}" = --build ]; then
    build=$(cd "$2" && pwd)
    options=()
    # dpkg-shlibdeps (dpkg-dev) and file are packaging tools the test machine may lack.
    if command -v dpkg-shlibdeps >/dev/null && command -v file >/dev/null; then
        full_depends=1
    else
        full_depends=0
        options+=(-D CPACK_DEBIAN_PACKAGE_SHLIBDEPS=OFF)
    fi
    (cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" \
        "${options[@]}" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; exit 1; }
    deb=$(ls "$work"/out/teshhd_*.deb)
else
    deb=$1
    full_depends=$full
fi

echo "== $deb"
dpkg-deb --info "$deb" >"$work/info" || { fail "dpkg-deb --info"; exit 1; }
field() { sed -n "s/^ $1: //p" "$work/info"; }
root="$work/root"
mkdir -p "$root"
dpkg -x "$deb" "$root"

# Control fields: name, the programs' version, this machine's architecture, a maintainer.
[ "$(field Package)" = teshhd ] || fail "Package: $(field Package)"
version=$("$root/usr/bin/teshhd-cli" --version | sed 's/^teshhd-cli //')
[ "$(field Version)" = "$version" ] || fail "Version $(field Version), teshhd-cli --version $version"
[ "$("$root/usr/bin/teshhd" --version)" = "teshhd $version" ] || fail "teshhd --version"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture: $(field Architecture)"
field Maintainer | grep -Eq '^[^<]+ <[^@ ]+@[^> ]+>$' || fail "Maintainer: $(field Maintainer)"
[ -n "$(field Description)" ] || fail "no Description"
if [ $full_depends -eq 1 ]; then
    for lib in libc6 libqt6core6 libqt6widgets6 libqt6printsupport6 libgumbo1 zlib1g; do
        field Depends | grep -q "\b$lib\b" || fail "Depends lacks $lib: $(field Depends)"
    done
fi

# The files, owned by root and readable by everyone.
dpkg-deb --contents "$deb" >"$work/contents"
expected=(
    usr/bin/teshhd usr/bin/teshhd-cli
    usr/share/applications/teshhd.desktop
    usr/share/mime/packages/teshhd-zcl.xml
    usr/share/icons/hicolor/256x256/apps/teshhd.png
    usr/share/icons/hicolor/64x64/apps/teshhd.png
    usr/share/metainfo/org.teshhd.teshhd.metainfo.xml
    usr/share/bash-completion/completions/teshhd-cli
    usr/share/doc/teshhd/copyright usr/share/doc/teshhd/changelog.gz
)
for f in "$source_dir"/resources/lang/*.xml; do
    expected+=("usr/share/teshhd/LanguageHD/$(basename "$f")")
    cmp -s "$f" "$root/usr/share/teshhd/LanguageHD/$(basename "$f")" ||
        fail "language file $(basename "$f") differs from resources/lang"
done
[ $full -eq 0 ] || expected+=(usr/share/man/man1/teshhd.1.gz usr/share/man/man1/teshhd-cli.1.gz)
for f in "${expected[@]}"; do
    [ -f "$root/$f" ] || fail "missing $f"
done
awk '$2 != "root/root"' "$work/contents" | grep . && fail "files not owned by root"
awk '$1 !~ /^(-rw-r--r--|-rwxr-xr-x|drwxr-xr-x)$/' "$work/contents" | grep . &&
    fail "unusual permissions"
for f in "$root"/usr/share/man/man1/*.gz; do
    [ -e "$f" ] || continue
    zcat "$f" | grep -q '^\.SH OPTIONS\|^\.SH COMMANDS' || fail "$(basename "$f") holds no help"
done
gzip -t "$root/usr/share/doc/teshhd/changelog.gz" || fail "changelog.gz"
zcat "$root/usr/share/doc/teshhd/changelog.gz" | head -n 1 | grep -q "^teshhd ($version) " ||
    fail "changelog does not start with version $version"

# The menu entry starts the plain program (an installed copy finds its own folders), with the
# icon and the MIME type the package brings.
desktop="$root/usr/share/applications/teshhd.desktop"
grep -qx 'Exec=teshhd %f' "$desktop" || fail "desktop entry: $(grep '^Exec=' "$desktop")"
grep -qx 'Icon=teshhd' "$desktop" || fail "desktop entry icon"
mime=$(sed -n 's/.*<mime-type type="\([^"]*\)".*/\1/p' "$root/usr/share/mime/packages/teshhd-zcl.xml")
grep -qx "MimeType=$mime;" "$desktop" || fail "desktop entry MIME type, not $mime"
metainfo="$root/usr/share/metainfo/org.teshhd.teshhd.metainfo.xml"
grep -q '<launchable type="desktop-id">teshhd.desktop</launchable>' "$metainfo" ||
    fail "metainfo launchable"
grep -q "<release version=\"$version\"" "$metainfo" || fail "metainfo lacks release $version"
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$metainfo" >"$work/appstream" 2>&1 ||
        { cat "$work/appstream" >&2; fail "appstreamcli validate"; }
fi

# Both programs run from the unpacked root.
cd "$work"
"$root/usr/bin/teshhd" --help | grep -q -- '--home' || fail "teshhd --help"
"$root/usr/bin/teshhd-cli" new 1 "$work/new.zcl" || fail "teshhd-cli new"
"$root/usr/bin/teshhd-cli" info "$work/new.zcl" | grep -q '"crc_ok":true' || fail "teshhd-cli info"
bash --norc -c 'source "$1" && complete -p teshhd-cli' bash \
    "$root/usr/share/bash-completion/completions/teshhd-cli" >/dev/null || fail "completion"

if [ $failures -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "ok: $(field Package) $(field Version) $(field Architecture), ${#expected[@]} files checked," \
    "both programs run from the unpacked root"
