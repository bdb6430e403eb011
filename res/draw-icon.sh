#!/usr/bin/env bash
# Draws the program's icon, res/Quarnvale.ico: a teal book with the character
# 定 on its cover and a gold ribbon, each size drawn at its own pixels (16,
# 32, 48) so that the small ones stay sharp. Needs ImageMagick and the
# WenQuanYi Zen Hei font (both installed by scripts/setup.sh).
#   bash res/draw-icon.sh [OUT.ico]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here/Quarnvale.ico}
font=/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# draw SIZE: one square picture of SIZE pixels; every length is scaled from 48.
draw() {
    local s=$1
    local k
    k=$(awk -v s="$s" 'BEGIN { print s / 48 }')
    px() { awk -v k="$k" -v v="$1" 'BEGIN { printf "%d", v * k + 0.5 }'; }
    convert -size "${s}x${s}" xc:none \
        -fill '#0b5d63' -draw "roundrectangle $(px 5),$(px 2) $(px 44),$(px 45) $(px 4),$(px 4)" \
        -fill '#e8f1ef' -draw "rectangle $(px 5),$(px 40) $(px 44),$(px 45)" \
        -fill '#083f44' -draw "rectangle $(px 5),$(px 2) $(px 9),$(px 45)" \
        -fill '#d9a521' -draw "polygon $(px 37),$(px 2) $(px 42),$(px 2) $(px 42),$(px 14) $(px 39.5),$(px 11) $(px 37),$(px 14)" \
        -font "$font" -pointsize "$(px 25)" -fill white -gravity center \
        -annotate "+$(px 1)-$(px 2)" '定' \
        "PNG32:$work/$s.png"
}

for size in 16 32 48; do draw "$size"; done
convert "$work/16.png" "$work/32.png" "$work/48.png" "$out"
echo "$out"
