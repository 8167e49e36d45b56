#!/bin/sh
# Renders the program's icon, packaging/icons/tomekeep.svg, at the sizes the
# hicolor icon theme asks for (packaging/icons/tomekeep-<size>.png). Run it
# again after changing the drawing and commit the PNG files; it needs
# rsvg-convert (Debian's librsvg2-bin).
set -eu

icons="$(cd "$(dirname "$0")/.." && pwd)/packaging/icons"
for size in 16 22 24 32 48 64 128 256; do
    rsvg-convert --width "$size" --height "$size" --format png \
        --output "$icons/tomekeep-$size.png" "$icons/tomekeep.svg"
done
