#!/usr/bin/env bash
# Sets everything up, writes the demo library from demo/seed.txt and opens the
# quota library window on it through host.exe: on the display in $DISPLAY if
# there is one, otherwise on a virtual one (xvfb-run). A pilot selects the
# first chapter without sub-chapters, a screenshot goes to
# build/demo/screenshot.png, the window is closed and host's output printed.
# Then Quarnvale.exe shows its main window with a recent list, photographed
# into build/demo/launcher.png.
# QV_DEMO_KEEP_OPEN=1 leaves the window to you instead (on a real display).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
export QV_BUILD=${QV_BUILD:-$top/build}
bash "$top/scripts/build.sh"

demo=$QV_BUILD/demo
library=$demo/定额库/示例定额库.mdb
rm -rf "$demo/定额库" "$demo/备份定额库" "$demo/screenshot.png"
mkdir -p "$demo/定额库"
awk -f "$top/demo/seed-to-sql.awk" "$top/demo/seed.txt" | sqlite3 -bail "$library"
echo "demo: $library: $(sqlite3 "$library" 'SELECT count(*) FROM [index]') chapters," \
     "$(sqlite3 "$library" 'SELECT count(*) FROM [ysdek]') quota items"

# The quota library window through host.exe, then Quarnvale.exe's main window
# with its recent list (build/demo/launcher.png).
sessions="bash '$top/scripts/demo-session.sh' && bash '$top/scripts/demo-launcher-session.sh'"
if [ -n "${DISPLAY:-}" ]; then
  bash -c "$sessions"
else
  xvfb-run -a -s "-screen 0 1280x1024x24" bash -c "$sessions"
fi
