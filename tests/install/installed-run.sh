#!/usr/bin/env bash
# The installed program: `cmake --install` into a scratch prefix lays out bin/, lib/ and
# share/, and bin/loopcast converts a GIF with no display.
set -euo pipefail
build="$1"
source_dir="$2"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix="$scratch/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "installed-run: $*" >&2; exit 1; }
[ -L "$prefix/bin/loopcast" ] || fail "bin/loopcast is not a link to the program"
[ -f "$prefix/lib/libloopconv.so" ] || fail "lib/libloopconv.so missing"
for folder in Languages Skin/Veyra resource/Video; do
  [ -n "$(ls -A "$prefix/lib/loopcast/$folder")" ] || fail "lib/loopcast/$folder is empty"
done
[ -s "$prefix/lib/loopcast/insguid" ] || fail "no installation id"
entry="$prefix/share/applications/loopcast.desktop"
grep -qx 'Exec=loopcast --add %F' "$entry" || fail "desktop entry does not add files"
grep -qx 'MimeType=image/gif;image/png;image/jpeg;image/bmp;' "$entry" || fail "mime types"
for size in 16 32 48 64 128 256; do
  [ -f "$prefix/share/icons/hicolor/${size}x${size}/apps/loopcast.png" ] || fail "icon $size"
done

mkdir -p "$scratch/home"
(cd "$scratch" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$scratch/home" \
  XDG_DATA_HOME="$scratch/home/share" XDG_RUNTIME_DIR="$scratch" \
  "$prefix/bin/loopcast" "$source_dir/app/resources/sample/sample.gif" "$scratch/out.mp4") \
  || fail "the installed program did not convert"
duration=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$scratch/out.mp4")
awk -v d="$duration" 'BEGIN { exit !(d > 0) }' || fail "output has no duration"
echo "installed-run: converted to a ${duration}s video"
