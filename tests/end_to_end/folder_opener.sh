#!/usr/bin/env bash
# The installed desktop entry does not make the program the opener of folders: on a desktop where
# no file manager has claimed folders, the real xdg-open on a folder must not start it (Enter on
# an item would otherwise start a second disc-catalog on the item's folder). It does offer itself
# for disc images.
set -euo pipefail
build=$(realpath "$1") id=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

DESTDIR="$work/stage" cmake --install "$build" --prefix /usr >/dev/null
share="$work/stage/usr/share"
update-desktop-database "$share/applications"

# A stand-in on PATH that only says it was started.
mkdir -p "$work/bin" "$work/home" "$work/folder"
printf '#!/bin/sh\ntouch "%s/started"\n' "$work" >"$work/bin/disc-catalog"
chmod +x "$work/bin/disc-catalog"

scratch=(env -i PATH="$work/bin:/usr/bin:/bin" HOME="$work/home" XDG_DATA_HOME="$work/home/data"
         XDG_DATA_DIRS="$share" XDG_CONFIG_HOME="$work/home/config" XDG_CONFIG_DIRS="$work/home/config"
         DISPLAY=:99 BROWSER=true)  # a display is named, not used: xdg-open looks for handlers only then
"${scratch[@]}" timeout 20 xdg-open "$work/folder" >/dev/null 2>&1 || true
failures=0
if [[ -e "$work/started" ]]; then
  echo "FAIL: xdg-open on a folder started the program"
  failures=1
fi
folders=$("${scratch[@]}" xdg-mime query default inode/directory || true)
[[ -z "$folders" ]] || { echo "FAIL: the opener of folders is $folders"; failures=1; }
# Disc images are ours to open: "Open With" lists the program for them.
for type in application/x-cd-image application/x-cue application/x-raw-disk-image; do
  opener=$("${scratch[@]}" xdg-mime query default "$type" || true)
  [[ "$opener" == "$id.desktop" ]] || { echo "FAIL: the opener of $type is '$opener'"; failures=1; }
done
(( failures == 0 )) || exit 1
echo PASS
