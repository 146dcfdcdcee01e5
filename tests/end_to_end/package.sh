#!/usr/bin/env bash
# The desktop frame: the desktop entry and the metainfo pass their validators; `cmake --install`
# puts every file in its place; the Debian package builds, lists what it should, passes lintian
# without errors, and the program unpacked from it opens the sample disc given as its argument.
set -euo pipefail
build=$(realpath "$1") sample=$(realpath "$2") probe=$(realpath "$3") id=$4
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

desktop-file-validate "$build/desktop/$id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$build/desktop/$id.metainfo.xml" || fail "appstreamcli validate"

expected=(
  usr/bin/disc-catalog
  "usr/share/applications/$id.desktop"
  "usr/share/metainfo/$id.metainfo.xml"
  "usr/share/icons/hicolor/scalable/apps/$id.svg"
  "usr/share/icons/hicolor/48x48/apps/$id.png"
  "usr/share/icons/hicolor/128x128/apps/$id.png"
  "usr/share/icons/hicolor/256x256/apps/$id.png"
  usr/share/man/man1/disc-catalog.1.gz
  usr/share/doc/disc-catalog/copyright
  usr/share/doc/disc-catalog/changelog.gz
)
DESTDIR="$work/stage" cmake --install "$build" --prefix /usr >/dev/null
for f in "${expected[@]}"; do [[ -f "$work/stage/$f" ]] || fail "cmake --install: no $f"; done
[[ -x "$work/stage/usr/bin/disc-catalog" ]] || fail "cmake --install: the program is not executable"
for size in 48 128 256; do
  [[ "$(identify -format %wx%h "$work/stage/usr/share/icons/hicolor/${size}x$size/apps/$id.png")" == "${size}x$size" ]] ||
    fail "the ${size} pixel icon has another size"
done

(cd "$build" && cpack -G DEB -B "$work/package" >/dev/null)
deb=$(ls "$work"/package/disc-catalog_*.deb)
info=$(dpkg-deb -I "$deb")
echo "$info"
for field in "Package: disc-catalog" "Section: utils" "Maintainer: " "Homepage: " "Description: "; do
  grep -q "^ $field" <<<"$info" || fail "control: no $field"
done
version=$("$build/app/disc-catalog" --version | awk '{print $2}')
grep -q "^ Version: $version$" <<<"$info" || fail "control: not version $version"
depends=$(grep '^ Depends:' <<<"$info")
for needed in fonts-dejavu-core xdg-utils libqt6widgets6 libqt6dbus6 libturbojpeg0 libicu libfluidsynth3 libqt6multimedia6 libzip4 libnettle8 \
              "timgm6mb-soundfont | sf3-soundfont-gm"; do
  grep -q "$needed" <<<"$depends" || fail "depends: no $needed"
done
contents=$(dpkg-deb -c "$deb")
for f in "${expected[@]}"; do grep -q " \./$f$" <<<"$contents" || fail "package: no $f"; done
# The melody module and the program's sound cookie, where the program looks: ../lib…/disc-catalog/.
for f in disc-catalog-melody.so sound-cookie; do
  grep -Eq " \./usr/lib/([a-z0-9_-]+/)?disc-catalog/$f$" <<<"$contents" || fail "package: no $f beside the program's libraries"
done

lintian -I --pedantic "$deb" >"$work/lintian" 2>&1 || true  # its status counts warnings too
grep -v 'running with root privileges' "$work/lintian" || true
! grep -q '^E:' "$work/lintian" || fail "lintian reports errors"

# The program as the package installs it, on the sample disc given as its argument.
dpkg-deb -x "$deb" "$work/root"
cat >"$work/run.sh" <<SCRIPT
set -uo pipefail
source "$here/list_lines.sh"
unset QT_QPA_PLATFORM
cd /
"$work/root/usr/bin/disc-catalog" "$sample" & pid=\$!
wait_for_lines "$probe" "\$pid" 25 "$work/shot.png"; status=\$?
# The desktop ties the window to its entry by the X11 class.
window=\$(xdotool search --onlyvisible --pid "\$pid" | head -n 1)
class=\$(xprop -id "\$window" WM_CLASS | sed 's/.*", "//; s/"\$//')
wanted=\$(sed -n 's/^StartupWMClass=//p' "$build/desktop/$id.desktop")
[[ "\$class" == "\$wanted" ]] || { echo "FAIL: window class \$class, the desktop entry says \$wanted"; status=1; }
kill "\$pid" 2>/dev/null; wait "\$pid" 2>/dev/null
exit \$status
SCRIPT
xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/run.sh" || fail "the unpacked program does not list the sample disc"

(( failures == 0 )) && echo PASS
exit $((failures > 0))
