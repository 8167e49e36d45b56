#!/bin/sh
# Draws the program's named pictures into resources/pictures/ with ImageMagick.
# The icons are drawn at four times their size and reduced, which gives smooth
# edges; every picture has a transparent background so it suits light and dark
# toolbars. Run it again after changing a drawing and commit the PNG files.
set -eu

out="$(cd "$(dirname "$0")/.." && pwd)/resources/pictures"
mkdir -p "$out"

red='#D13B3B'
green='#2E9E44'
blue='#2F6FD0'
amber='#C7800E'

# icon NAME DRAW-ARGUMENTS... : a 96x96 drawing reduced to 24x24.
icon() {
    name=$1
    shift
    convert -size 96x96 xc:none "$@" -resize 24x24 "PNG32:$out/$name.png"
}

icon minusicon -fill "$red" -stroke none \
    -draw "roundrectangle 14,40 82,56 8,8"

icon plusicon -fill "$green" -stroke none \
    -draw "roundrectangle 14,40 82,56 8,8" \
    -draw "roundrectangle 40,14 56,82 8,8"

# A hook-shaped arrow bending back to the left. The bend is a polyline
# through points of a half circle: ImageMagick 6 closes stroked open arcs.
hook=$(awk 'BEGIN {
    printf "34,34"
    for (i = 0; i <= 18; i++) {
        a = -1.5708 + 3.14159 * i / 18
        printf " %.1f,%.1f", 58 + 22 * cos(a), 56 + 22 * sin(a)
    }
    printf " 28,78"
}')
icon undoicon -fill none -stroke "$blue" -strokewidth 12 \
    -draw "stroke-linecap round stroke-linejoin round polyline $hook" \
    -fill "$blue" -stroke none \
    -draw "polygon 8,34 38,12 38,56"

# A pencil lying from the lower left to the upper right.
icon editicon -stroke none \
    -fill "$amber" -draw "polygon 26,88 8,88 8,70 62,16 80,34" \
    -fill '#E8B04A' -draw "polygon 62,16 70,8 88,26 80,34" \
    -fill '#3A3A3A' -draw "polygon 8,88 8,76 20,88"

icon doneicon -fill none -stroke "$green" -strokewidth 14 \
    -draw "stroke-linecap round stroke-linejoin round polyline 14,50 38,74 84,24"

icon backicon -fill none -stroke "$blue" -strokewidth 14 \
    -draw "line 36,48 86,48" \
    -fill "$blue" -stroke none \
    -draw "polygon 8,48 44,16 44,80"

# The donation button of the About window: a rounded golden button with a
# heart and the word Donate.
convert -size 600x200 xc:none \
    -fill '#F5C242' -stroke '#B8860B' -strokewidth 6 \
    -draw "roundrectangle 6,6 594,194 90,90" \
    -fill "$red" -stroke none \
    -draw "circle 92,86 92,58" -draw "circle 140,86 140,58" \
    -draw "polygon 64,94 168,94 116,150" \
    -fill '#1F2A44' -font DejaVu-Sans-Bold -pointsize 90 \
    -draw "text 190,132 'Donate'" \
    -resize 150x50 "PNG32:$out/DonatePayPal.png"
