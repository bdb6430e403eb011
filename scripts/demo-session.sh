#!/usr/bin/env bash
# The demo's part on a display (called by scripts/demo.sh with $DISPLAY set):
# a Wine prefix of its own with the X11 driver and Chinese fonts, host.exe on
# the demo library, the pilot, the screenshot.
set -euo pipefail
: "${QV_BUILD:?}"
top=$(cd "$(dirname "$0")/.." && pwd)
demo=$QV_BUILD/demo
export WINEPREFIX=$QV_BUILD/wineprefix-x11 WINEDEBUG=-all LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8
export WINEDLLOVERRIDES="mscoree,mshtml="

qv_stop_wine() { wineserver -k </dev/null >/dev/null 2>&1 || true; }
trap qv_stop_wine EXIT
(setsid wineserver -p </dev/null >/dev/null 2>&1 &)

if [ ! -f "$WINEPREFIX/.qv-ready" ]; then
  echo "demo: preparing the Wine prefix $WINEPREFIX"
  wineboot -i </dev/null >/dev/null 2>&1 || true
  touch "$WINEPREFIX/.qv-ready"
fi
# Wine's own fonts (fonts-wine): Marlett draws the caption buttons.
mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
cp -u /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
# Display driver, fonts and text size (demo/wine-demo.reg), imported on every run.
{ printf '\xff\xfe'; sed 's/$/\r/' "$top/demo/wine-demo.reg" | iconv -f UTF-8 -t UTF-16LE; } >"$demo/wine-demo.reg"
wine regedit /S "$(winepath -w "$demo/wine-demo.reg")" </dev/null >/dev/null 2>&1
timeout 120 wine cmd /c exit </dev/null >/dev/null 2>&1 || true

done_file=$demo/screenshot.done
rm -f "$done_file" "$demo/host.out" "$demo/pilot.out"
wine "$QV_BUILD/host.exe" 示例定额库 "$(winepath -w "$demo")" </dev/null >"$demo/host.out" 2>&1 &
host=$!
pilot=
if [ "${QV_DEMO_KEEP_OPEN:-0}" != 1 ]; then
  wine "$QV_BUILD/demo-pilot.exe" "$(winepath -w "$done_file")" </dev/null >"$demo/pilot.out" 2>&1 &
  pilot=$!
  for _ in $(seq 600); do
    grep -q '^ready' "$demo/pilot.out" 2>/dev/null && break
    kill -0 "$pilot" 2>/dev/null || break
    sleep 0.1
  done
  if grep -q '^ready' "$demo/pilot.out" 2>/dev/null; then
    xwd -root -silent | convert xwd:- png:"$demo/screenshot.png"
    echo "demo: screenshot $demo/screenshot.png"
  else
    echo "demo: the window did not come up" >&2
  fi
  touch "$done_file"
fi

# Bounded: a host that does not return is stopped with its Wine server.
( sleep "${QV_DEMO_TIMEOUT:-60}"; kill -0 "$host" 2>/dev/null && echo "demo: host still running, stopping it" >&2 && wineserver -k ) &
watchdog=$!
status=0
wait "$host" || status=$?
kill "$watchdog" 2>/dev/null || true
[ -n "$pilot" ] && { wait "$pilot" || true; tr -d '\r' <"$demo/pilot.out" | grep -v '^ready' || true; }
echo "host:"
iconv -f GBK -t UTF-8 <"$demo/host.out" | tr -d '\r' | sed 's/^/  /'
exit "$status"
