#!/usr/bin/env bash
# Installs the build into a fresh prefix, validates the launcher entry and the AppStream metadata,
# checks every file a desktop expects is in place, and runs the installed game from elsewhere so
# it has to find its assets beside itself. Usage: check-install.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d "${TMPDIR:-/tmp}/pegloom-install-XXXXXX")
trap 'rm -rf "$prefix"' EXIT
id=io.pegloom.Pegloom

cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "check-install: $*" >&2; exit 1; }
for file in bin/pegloom share/pegloom/text_en.plist share/pegloom/icon.png \
            share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
            share/icons/hicolor/scalable/apps/$id.svg share/pegloom-services/score-bounds.json; do
  [ -e "$prefix/$file" ] || fail "$file is not installed"
done
for size in 16 22 24 32 48 64 128 256 512; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
  [ -e "$icon" ] || fail "no ${size}x${size} icon"
  # PNG width and height are big-endian words at bytes 16 and 20.
  dims=$(od -An -tu1 -j16 -N8 "$icon" | awk '{print $3*256+$4 "x" $7*256+$8}')
  [ "$dims" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $dims"
done

desktop-file-validate "$prefix/share/applications/$id.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml"
grep -q '^Categories=Game;LogicGame;$' "$prefix/share/applications/$id.desktop" || fail "wrong categories"
# The game speaks Thai, Indonesian and Malay: so do its launcher entry and its metadata.
for lang in th id ms; do
  for key in Name GenericName Comment; do
    grep -q "^$key\[$lang\]=." "$prefix/share/applications/$id.desktop" || fail "no $key[$lang] in the launcher entry"
  done
  for element in name summary; do
    grep -q "<$element xml:lang=\"$lang\">[^<]" "$prefix/share/metainfo/$id.metainfo.xml" ||
      fail "no $element in $lang in the metadata"
  done
done

# From a folder with no assets, with no --assets: the run must load the board's puzzle and art.
cd "$prefix"
data=$(mktemp -d "$prefix/data-XXXXXX")
run_installed() {
  "$prefix/bin/pegloom" --headless --data "$data" --puzzle 0,0,0 --script - 2>"$data/stderr" <<SCRIPT
wait 1
dump $data/board.json
SCRIPT
}
run_installed || { cat "$data/stderr" >&2; fail "the installed game did not run"; }
grep -q '"frame": "bg_ingame.png"' "$data/board.json" || fail "the installed game drew no sprite frames"
# Those were the installed assets, not the checkout's: without its puzzles the same run fails.
rm -r "$prefix/share/pegloom/pic"
if run_installed; then fail "the installed game read assets from outside its prefix"; fi

# After `./run` only the game is built. The same install script with the services program not
# built (its path pointing at nothing) must install the game and leave the services out.
partial=$(mktemp -d "$prefix/partial-XXXXXX")
sed "s#\"$build/pegloom-services\"#\"$partial/not-built/pegloom-services\"#" \
  "$build/cmake_install.cmake" >"$partial/cmake_install.cmake"
grep -q "$partial/not-built/pegloom-services" "$partial/cmake_install.cmake" ||
  fail "the install script names no services program"
cmake -DCMAKE_INSTALL_PREFIX="$partial/prefix" -P "$partial/cmake_install.cmake" >/dev/null ||
  fail "an install without the services program built failed"
[ -x "$partial/prefix/bin/pegloom" ] || fail "an install without the services program left out the game"
[ ! -e "$partial/prefix/bin/pegloom-services" ] || fail "the services program came from nowhere"
echo "check-install: installed and validated in $prefix"
