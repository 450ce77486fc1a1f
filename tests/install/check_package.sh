#!/usr/bin/env bash
# The Debian package, as scripts/package makes it:  check_package.sh BUILD_DIR SOURCE_DIR
# packs the build with CPack's DEB generator into a temporary folder, checks its control fields and its file
# list (the same files as `cmake --install` puts under the prefix, read-only but for root, with the program in
# /usr/games and the fonts linked to fonts-dejavu-core's as Debian wants them, and the copyright file and the
# changelog Debian asks of every package), installs it with `dpkg --root` into an empty root and plays level 1
# there headless, has apt-get simulate its install here, runs lintian when it is installed (BG_LINTIAN=0 skips
# it), and prints the installed size with the program's and the data's share.
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/bg_package.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "check_package: $*" >&2; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$work"/out/bubblegrove_*.deb)
echo "package: $(basename "$deb"), $(du -k "$deb" | cut -f1) kB"
[ "$(dpkg-deb -f "$deb" Package)" = bubblegrove ] || fail "not the bubblegrove package"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "not in section games"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in fonts-dejavu-core libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 libpugixml1v5 libssl3 libc6; do
  [[ "$depends" == *"$lib "* || "$depends" == *"$lib,"* || "$depends" == *"$lib" ]] || fail "Depends lacks $lib: $depends"
done

# The package's files are those of `cmake --install` under /usr, with nothing writable but by root; the
# program in games/ rather than bin/, and the fonts links to the system's.
dpkg-deb -c "$deb" >"$work/contents"
if grep -vE '^(-rw-r--r--|-rwxr-xr-x|drwxr-xr-x) root/root ' "$work/contents" \
  | grep -vE '^lrwxrwxrwx root/root .* \./usr/share/bubblegrove/fonts/(DejaVu[A-Za-z-]*\.ttf) -> \.\./\.\./fonts/truetype/dejavu/\1$'; then
  fail "files with other modes or owners, or links other than the fonts'"
fi
awk '$1 !~ /^d/ {print $6}' "$work/contents" | sed 's|^\./usr/||' | sort >"$work/packaged"
DESTDIR="$work/stage" cmake --install "$build" --prefix /usr >/dev/null
(cd "$work/stage/usr" && find . -type f | sed 's|^\./||; s|^bin/bubblegrove$|games/bubblegrove|' | sort) >"$work/installed"
diff -u "$work/installed" "$work/packaged" || fail "the package's files differ from cmake --install's"
for f in games/bubblegrove share/bubblegrove/levels/level1.xml share/bubblegrove/sprites/manifest.txt \
         share/man/man6/bubblegrove.6.gz share/doc/bubblegrove/copyright share/doc/bubblegrove/changelog.gz; do
  grep -qx "$f" "$work/packaged" || fail "the package lacks $f"
done
grep -q '^share/applications/.*\.desktop$' "$work/packaged" || fail "no menu entry"
grep -q '^share/metainfo/.*\.metainfo\.xml$' "$work/packaged" || fail "no metainfo"

# Into an empty root (its libraries are not there, hence --force-depends; the file list is what counts).
root="$work/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
dpkg --root="$root" --log=/dev/null --force-depends --force-script-chrootless -i "$deb" >"$work/dpkg.log" 2>&1 \
  || { cat "$work/dpkg.log" >&2; fail "dpkg --root could not install it"; }
dpkg --root="$root" -L bubblegrove >"$work/listed"
grep -qx /usr/games/bubblegrove "$work/listed" || fail "dpkg does not list /usr/games/bubblegrove"
[ -x "$root/usr/games/bubblegrove" ] || fail "no program in the root"
cmp -s "$root/usr/share/bubblegrove/levels/level1.xml" "$work/stage/usr/share/bubblegrove/levels/level1.xml" \
  || fail "level 1 differs in the installed root"
# The changelog's latest entry is this version (packaging/changelog needs an entry with each new version).
logged=$(zcat "$root/usr/share/doc/bubblegrove/changelog.gz" | sed -n '1s/^bubblegrove (\([^)]*\)).*/\1/p')
[ "$logged" = "$(dpkg-deb -f "$deb" Version)" ] \
  || fail "the changelog's latest entry is '$logged', the package's version $(dpkg-deb -f "$deb" Version)"
for font in "$root"/usr/share/bubblegrove/fonts/*.ttf; do
  [ -f "/usr/share/fonts/truetype/dejavu/$(basename "$font")" ] || fail "fonts-dejavu-core has no $(basename "$font")"
done
# The packaged program finds its data from /usr/games (the root's libraries are this machine's).
mkdir -p "$work/home"
(cd "$work" && HOME="$work/home" XDG_DATA_HOME="$work/home/data" BG_ASSET_DIR='' \
  "$root/usr/games/bubblegrove" --headless --scenario "$source/data/solutions/level1.json" >"$work/result.json") \
  || fail "the packaged program did not run: $(head -c 400 "$work/result.json")"
grep -q '"state":"won"' "$work/result.json" || fail "level 1 was not won from the package: $(head -c 400 "$work/result.json")"
# On this machine apt would find every dependency (a simulation: nothing is installed).
apt-get install -s "$deb" >"$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; fail "apt-get cannot install it"; }
grep -q '^Inst bubblegrove ' "$work/apt.log" || { cat "$work/apt.log" >&2; fail "apt-get would not install it"; }
if [ "${BG_LINTIAN:-1}" != 0 ] && command -v lintian >/dev/null; then
  # Errors fail; warnings and the rest are printed. The level files' attribute "ammount" is the format's own.
  lintian --allow-root "$deb" >"$work/lintian.txt" 2>&1 || true
  cat "$work/lintian.txt"
  if grep -q '^E: ' "$work/lintian.txt"; then fail "lintian reports errors"; fi
fi
total=$(du -sk "$root/usr" | cut -f1)
program=$(du -k "$root/usr/games/bubblegrove" | cut -f1)
data=$(du -sk "$root/usr/share/bubblegrove" | cut -f1)
echo "installed size: ${total} kB (Installed-Size $(dpkg-deb -f "$deb" Installed-Size) kB):" \
     "program ${program} kB, data ${data} kB, menu entry, metainfo, icons and manual $((total - program - data)) kB"
for d in fonts levels sounds sprites; do echo "  share/bubblegrove/$d: $(du -sk "$root/usr/share/bubblegrove/$d" | cut -f1) kB"; done
