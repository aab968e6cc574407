#!/usr/bin/env bash
# The Debian package of a build, as a player gets it: made by CPack, unpacked into a scratch
# root with dpkg -x (no root rights, nothing installed on this machine), checked for what a
# desktop and apt read from it, then played for one level headless from another folder with a
# clean environment. Usage: package_test.sh BUILD_DIR SOURCE_DIR [PACKAGE.deb]
# Without PACKAGE.deb the build's own package is made first.
set -euo pipefail
build=$(realpath "$1")
source=$(realpath "$2")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "package test: $*" >&2
  exit 1
}

if [ $# -ge 3 ]; then
  deb=$(realpath "$3")
else
  cpack --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log"; fail "cpack failed"; }
  debs=("$scratch"/out/sprung_*.deb)
  [ -f "${debs[0]}" ] || fail "cpack made no sprung_*.deb in $scratch/out"
  deb=${debs[0]}
fi

root=$scratch/root
dpkg-deb -x "$deb" "$root"
version=$(dpkg-deb -f "$deb" Version)
depends=$(dpkg-deb -f "$deb" Depends)
echo "package: $(basename "$deb"), version $version"
echo "depends: $depends"

# Every asset of the source tree, and nothing else, is under share/sprung.
diff -r "$source/assets" "$root/usr/share/sprung" || fail "share/sprung differs from the source's assets"
[ -x "$root/usr/bin/sprung" ] || fail "no usr/bin/sprung"

# Every library the program loads comes from a package the package depends on.
in_depends() {
  tr ',|' '\n\n' <<<"$depends" | sed 's/(.*//; s/ //g' | grep -qx "$1"
}
while read -r needed; do
  owners=$(dpkg -S "*/$needed" 2>/dev/null | sed 's/: .*//; s/, /\n/g; s/:[a-z0-9]*$//mg' | sort -u)
  [ -n "$owners" ] || fail "no installed package holds $needed"
  found=no
  for owner in $owners; do
    if in_depends "$owner"; then found=yes; fi
  done
  [ $found = yes ] || fail "$needed (from $(echo $owners)) is not among the dependencies"
done < <(readelf -d "$root/usr/bin/sprung" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')

# Every font the game opens by path comes from a package the package depends on.
fonts=$(grep -rhoE '"/usr/share/fonts/[^"]+"' "$source/src" | tr -d '"' | sort -u)
[ -n "$fonts" ] || fail "found no font path in the sources"
for font in $fonts; do
  owner=$(dpkg -S "$font" | sed 's/:.*//')
  in_depends "$owner" || fail "$font comes from $owner, which is not among the dependencies"
done

# The desktop entry, its icon at every size, and the AppStream metadata.
entries=("$root"/usr/share/applications/*.desktop)
[ ${#entries[@]} -eq 1 ] && [ -f "${entries[0]}" ] || fail "expected one desktop entry, found ${entries[*]}"
desktop-file-validate "${entries[0]}" || fail "desktop entry not valid"
grep -qx 'Exec=sprung' "${entries[0]}" || fail "the desktop entry does not start sprung"
grep -qx 'Categories=Game;.*' "${entries[0]}" || fail "the desktop entry is not in the Game category"
icon=$(sed -n 's/^Icon=//p' "${entries[0]}")
icons=0
for png in "$root"/usr/share/icons/hicolor/*/apps/"$icon".png; do
  [ -f "$png" ] || fail "no hicolor icon named $icon"
  size=$(basename "$(dirname "$(dirname "$png")")")
  # A PNG's signature, then IHDR with width and height as 32-bit big-endian numbers.
  header=$(od -An -tx1 -N24 "$png" | tr -d ' \n')
  [ "${header:0:16}" = 89504e470d0a1a0a ] || fail "$png is not a PNG"
  [ "$((16#${header:32:8}))x$((16#${header:40:8}))" = "$size" ] || fail "$png is not $size"
  icons=$((icons + 1))
done
[ $icons -ge 1 ] || fail "no icon"
metainfo=$root/usr/share/metainfo/$icon.metainfo.xml
[ -f "$metainfo" ] || fail "no metainfo for $icon"
appstreamcli validate --no-net "$metainfo" >"$scratch/appstream.log" 2>&1 ||
  { cat "$scratch/appstream.log"; fail "metainfo not valid"; }
grep -q "<launchable type=\"desktop-id\">$(basename "${entries[0]}")</launchable>" "$metainfo" ||
  fail "the metainfo does not launch the desktop entry"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo does not name release $version"

# Played as a player would: from another folder, with nothing of this build's environment.
mkdir -p "$scratch/elsewhere" "$scratch/home"
cd "$scratch/elsewhere"
env -i HOME="$scratch/home" "$root/usr/bin/sprung" --version >"$scratch/version.txt" ||
  fail "--version failed"
cat "$scratch/version.txt"
[ "$(head -n 1 "$scratch/version.txt")" = "sprung $version" ] || fail "--version does not say $version"
grep -qx "assets $root/usr/share/sprung (beside the program)" "$scratch/version.txt" ||
  fail "the unpacked game does not read the assets beside it"
status=0
env -i HOME="$scratch/home" "$root/usr/bin/sprung" --headless --levels 1 >"$scratch/run.txt" 2>"$scratch/log.txt" ||
  status=$?
if [ $status -ne 0 ]; then
  cat "$scratch/run.txt" "$scratch/log.txt"
  fail "the unpacked game exited $status"
fi
tail -n 1 "$scratch/run.txt"
grep -q '^summary: 1 levels played' "$scratch/run.txt" || fail "the unpacked game did not play one level"
[ -f "$scratch/home/.local/share/sprung/prefs.json" ] || fail "no progress kept under the player's home"
[ -z "$(ls -A "$scratch/elsewhere")" ] || fail "the game wrote into its working folder: $(ls -A)"
echo "package test: passed"
