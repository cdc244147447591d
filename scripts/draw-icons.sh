#!/usr/bin/env bash
# Draws the program's icon files again into resources/install/icons/ (PNGs at the usual sizes and the
# SVG), with the code that draws the windows' icon (platform/desktop/ProgramPicture.h), after the picture
# has changed. Builds the drawing tool in build-release/ first; needs no display.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-release"
[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target vostrandimeko-icon-files
"$build/bin/vostrandimeko-icon-files" "$root/resources/install/icons"
echo "draw-icons: wrote the icon files in resources/install/icons/hicolor/" >&2
