#!/bin/sh
# Screenshots of every screen at the three picture densities (1x, 1.5x and 2x of the stage: windows of 768 x 1024,
# 1152 x 1536 and 1536 x 2048), from the real window on a virtual screen, as the player sees them (the kept
# frame the window shows, not a fresh drawing of it).
#
#   tools/measure/screens.sh OUTDIR [GAME] [gpu|software]    GAME defaults to build/bubblegrove; the way the
#   window draws defaults to the game's own choice (software on a virtual screen, which has no GPU)
set -eu
out=${1:?usage: tools/measure/screens.sh OUTDIR [GAME]}
game=${2:-build/bubblegrove}
if [ -n "${3:-}" ]; then export BG_RENDERER="$3"; fi
mkdir -p "$out"
dir=$(mktemp -d "${TMPDIR:-/tmp}/bg_screens.XXXXXX")
Xvfb -displayfd 3 -screen 0 1600x2100x24 -nolisten tcp -noreset 3>"$dir/display" 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$dir"' EXIT
until grep -q '^[0-9]' "$dir/display" 2>/dev/null; do sleep 0.05; done
export DISPLAY=":$(cat "$dir/display")" SDL_AUDIODRIVER=dummy
# shot NAME SIZE FRAMES KEY SCENE [game arguments...]: KEY (or "-") is pressed after 3 s, SCENE (or "-") is
# the start scene.
shot() {
  name=$1 size=$2 frames=$3 key=$4 scene=$5
  shift 5
  data="$dir/data-$name-$size"
  if [ "$scene" = - ]; then scene=""; fi
  BG_START_SCENE="$scene" BG_WINDOW_SIZE="$size" "$game" --data-dir "$data" --frames "$frames" \
    --screenshot "$out/$name-$size.png" "$@" >/dev/null 2>&1 &
  pid=$!
  if [ "$key" != - ]; then sleep 3; xdotool key "$key"; fi
  wait $pid || echo "screens.sh: $name at $size failed" >&2
}
for size in 768x1024 1152x1536 1536x2048; do
  shot menu "$size" 120 - 7
  shot level-selection "$size" 90 - 2
  shot level-complete "$size" 150 - 3
  shot high-scores "$size" 90 - 4
  shot end "$size" 120 - 5
  shot help "$size" 90 - 6
  shot level1-tutorial "$size" 120 - - --level 1
  shot level54 "$size" 150 - - --level 54
  shot level54-paused "$size" 180 Escape - --level 54
  shot level40 "$size" 150 - - --level 40
done
