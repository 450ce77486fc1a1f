#!/usr/bin/env bash
# The installed game, as a player and a packager get it:
#   check_install.sh BUILD_DIR SOURCE_DIR SHOT_DIR
# installs the build with DESTDIR under a temporary prefix, moves the tree to another folder, and there
#  - finds no file that holds the checkout's or the build's path, and nothing writable but by its owner;
#  - validates the menu entry (desktop-file-validate), the metainfo (appstreamcli) and the manual page;
#  - plays level 1 to a win headless, from another working folder, with no BG_ASSET_DIR;
#  - opens the window under Xvfb on the menu and saves a screenshot of it (SHOT_DIR/installed_menu.png), a
#    drawn screen, with the game's files in the player's data folder and nothing written in the tree.
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
shots=$3
mkdir -p "$shots"
work=$(mktemp -d "${TMPDIR:-/tmp}/bg_install.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "check_install: $*" >&2; exit 1; }

DESTDIR="$work/stage" cmake --install "$build" --prefix /opt/bubblegrove >/dev/null
mkdir -p "$work/moved"
mv "$work/stage/opt/bubblegrove" "$work/moved/game"
game="$work/moved/game"
[ -x "$game/bin/bubblegrove" ] || fail "no bin/bubblegrove"
[ -f "$game/share/bubblegrove/levels/level54.xml" ] || fail "no levels in share/bubblegrove"
echo "installed: $(find "$game" -type f | wc -l) files, $(du -sk "$game" | cut -f1) kB"

hits=$(grep -rlF -e "$source" -e "$build" "$game" || true)
[ -z "$hits" ] || fail "files that name the checkout or the build:"$'\n'"$hits"
writable=$(find "$game" -perm /022 ! -type l)
[ -z "$writable" ] || fail "writable by others than the owner:"$'\n'"$writable"

id=$(basename "$game"/share/applications/*.desktop .desktop)
desktop-file-validate "$game/share/applications/$id.desktop" || fail "the menu entry does not validate"
appstreamcli validate --no-net "$game/share/metainfo/$id.metainfo.xml" >"$work/appstream.txt" 2>&1 \
  || { cat "$work/appstream.txt" >&2; fail "the metainfo does not validate"; }
[ -f "$game/share/icons/hicolor/scalable/apps/$id.svg" ] || fail "no scalable icon"
for size in 16 22 24 32 48 64 128 256 512; do
  [ -f "$game/share/icons/hicolor/${size}x${size}/apps/$id.png" ] || fail "no ${size}x${size} icon"
done
man_warnings=$(zcat "$game/share/man/man6/bubblegrove.6.gz" | groff -man -ww -z 2>&1)
[ -z "$man_warnings" ] || fail "the manual page: $man_warnings"
# Every option the program's --help lists is in the manual page too.
man_text=$(zcat "$game/share/man/man6/bubblegrove.6.gz" | sed 's/\\-/-/g')
for option in $("$game/bin/bubblegrove" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u); do
  grep -qF -- "$option" <<<"$man_text" || fail "the manual page does not name $option"
done

before=$(cd "$game" && find . -printf '%p %s %T@ %m\n' | sort)
export HOME="$work/home" XDG_DATA_HOME="$work/home/data"
mkdir -p "$HOME" "$work/elsewhere"
cd "$work/elsewhere"
unset BG_ASSET_DIR
"$game/bin/bubblegrove" --headless --scenario "$source/data/solutions/level1.json" >"$work/result.json"
grep -q '"state":"won"' "$work/result.json" || fail "level 1 was not won: $(head -c 400 "$work/result.json")"
grep -q '"levelSelected":1' "$work/result.json" || fail "not level 1"

rm -f "$shots/installed_menu.png"
"$source/tests/platform/run_under_xvfb.sh" "$game/bin/bubblegrove" --frames 90 --screenshot "$shots/installed_menu.png" \
  >"$work/window.log" 2>&1 || { cat "$work/window.log" >&2; fail "the window game did not run"; }
if grep -q '^error: ' "$work/window.log"; then cat "$work/window.log" >&2; fail "the window game logged errors"; fi
read -r width height colours < <(python3 "$source/tests/install/png_colours.py" "$shots/installed_menu.png")
# The menu's art, text and buttons: thousands of colours; an empty or one-colour screen has a handful.
[ "$colours" -gt 2000 ] || fail "the screenshot ${width}x$height has $colours colours: nothing drawn"
# The game keeps its files (the device id, then the progress) in the player's data folder.
[ -n "$(ls -A "$XDG_DATA_HOME/BubbleGrove/BubbleGrove" 2>/dev/null)" ] || fail "nothing in the player's data folder"
after=$(cd "$game" && find . -printf '%p %s %T@ %m\n' | sort)
[ "$before" = "$after" ] || fail "the game wrote in its installed tree:"$'\n'"$(diff <(echo "$before") <(echo "$after"))"
# A relative XDG_DATA_HOME is no folder of the player's (the XDG base directories say to ignore it, as an
# empty one): the progress goes in ~/.local/share, not in whatever folder the game was started from.
export HOME="$work/home2" XDG_DATA_HOME="relative/data"
mkdir -p "$HOME"
"$source/tests/platform/run_under_xvfb.sh" "$game/bin/bubblegrove" --frames 5 --screenshot "$work/relative.png" \
  >"$work/window2.log" 2>&1 || { cat "$work/window2.log" >&2; fail "the window game did not run"; }
[ ! -e "$work/elsewhere/relative" ] || fail "the game saved under the working folder: $(find "$work/elsewhere/relative" | head -3)"
[ -n "$(ls -A "$HOME/.local/share/BubbleGrove/BubbleGrove" 2>/dev/null)" ] \
  || fail "a relative XDG_DATA_HOME: nothing in ~/.local/share/BubbleGrove/BubbleGrove"
echo "installed game: level 1 won headless, menu in $shots/installed_menu.png (${width}x$height, $colours colours)"
