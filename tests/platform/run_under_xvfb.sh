#!/bin/sh
# Runs a window test on its own virtual X screen (1024 x 1024, 24 bits) with the dummy sound driver.
# Xvfb picks its own free display (-displayfd): CTest starts many of these at once, and choosing a number
# from outside (xvfb-run -a) races between them. -noreset: a test may close its window and open another, and
# a server that resets when its last client leaves refuses connections for that moment.
# Listing the tests (CTest's discovery at build time) needs no screen.
for arg in "$@"; do
  case "$arg" in
    --gtest_list_tests) exec "$@" ;;
  esac
done
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
# In the sanitizer build, leak checking is off here (memory errors and undefined behaviour are still caught):
# the system's GL driver, which SDL loads and unloads, leaves allocations that can no longer be named.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export SDL_VIDEODRIVER=x11
# No waiting for the virtual screen's refresh: Xvfb has no display to keep in step with, yet a swap that waits
# for one holds every frame to a 60 Hz tick, and a test that plays a few hundred frames spends most of its
# seconds asleep. The tests step the game frame by frame and read back what was drawn, so the pictures and the
# checks are the same; what vsync means to a player is the game's own choice and unchanged.
export SDL_RENDER_VSYNC="${SDL_RENDER_VSYNC:-0}"

dir=$(mktemp -d "${TMPDIR:-/tmp}/bg_xvfb.XXXXXX") || exit 1
xvfb=
cleanup() {
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; fi
  rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

Xvfb -displayfd 3 -screen 0 1024x1024x24 -nolisten tcp -noreset 3>"$dir/display" 2>"$dir/log" &
xvfb=$!
tries=0
until grep -q '^[0-9][0-9]*$' "$dir/display" 2>/dev/null; do
  if ! kill -0 "$xvfb" 2>/dev/null || [ "$tries" -ge 200 ]; then
    echo "Xvfb did not start:" >&2
    cat "$dir/log" >&2
    exit 1
  fi
  tries=$((tries + 1))
  sleep 0.05
done

DISPLAY=":$(cat "$dir/display")" "$@"
