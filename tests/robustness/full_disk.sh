#!/bin/sh
# A level won on a full disk, then space freed: runs FullDisk.* of the robustness tests on a small tmpfs of
# its own (256 KiB), which it mounts and removes again. Needs root (mount). Usage: full_disk.sh [build dir]
set -eu
build=$(cd "${1:-"$(dirname "$0")/../../build"}" && pwd)
# The game's art and sounds, as the test run gives them.
export BG_ASSET_DIR="${BG_ASSET_DIR:-$build/assets}"
dir=$(mktemp -d "${TMPDIR:-/tmp}/bg-full-disk.XXXXXX")
mount -t tmpfs -o size=256k bg-full-disk "$dir"
trap 'umount "$dir"; rmdir "$dir"' EXIT
BG_SMALL_FS="$dir" "$build/tests/robustness/robustness_tests" --gtest_filter='FullDisk.*'
