#!/usr/bin/env bash
# The launcher's part of the demo on a display (called by scripts/demo.sh
# after demo-session.sh, in the same X11 prefix): Quarnvale.exe's main window
# with a recent list written into that prefix's own profile, its screenshot
# in build/demo/launcher.png.
set -euo pipefail
: "${QV_BUILD:?}"
demo=$QV_BUILD/demo
export WINEPREFIX=$QV_BUILD/wineprefix-x11 WINEDEBUG=-all LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8
export WINEDLLOVERRIDES="mscoree,mshtml="

qv_stop_wine() { wineserver -k </dev/null >/dev/null 2>&1 || true; }
trap qv_stop_wine EXIT
(setsid wineserver -p </dev/null >/dev/null 2>&1 &)

# The recent list: the demo library, a second one, and one whose file has gone.
cp "$demo/定额库/示例定额库.mdb" "$demo/定额库/安装工程.mdb"
# Wine gives its programs the prefix's own %APPDATA%, whatever the caller's environment says.
appdata=$(winepath -u "$(wine cmd /c 'echo %APPDATA%' </dev/null 2>/dev/null | tr -d '\r')")
mkdir -p "$appdata/Quarnvale"
{
  printf '%s\r\n' "$(winepath -w "$demo/定额库/示例定额库.mdb")"
  printf '%s\r\n' "$(winepath -w "$demo/定额库/安装工程.mdb")"
  printf '%s\r\n' 'D:\造价\定额库\旧市政工程.mdb'
} >"$appdata/Quarnvale/recent.txt"

done_file=$demo/launcher.done
rm -f "$done_file" "$demo/launcher-pilot.out" "$demo/launcher.png"
wine "$QV_BUILD/Quarnvale.exe" </dev/null >/dev/null 2>&1 &
program=$!
if [ "${QV_DEMO_KEEP_OPEN:-0}" != 1 ]; then
  wine "$QV_BUILD/demo-launcher-pilot.exe" "$(winepath -w "$done_file")" </dev/null >"$demo/launcher-pilot.out" 2>&1 &
  pilot=$!
  for _ in $(seq 600); do
    grep -q '^ready' "$demo/launcher-pilot.out" 2>/dev/null && break
    kill -0 "$pilot" 2>/dev/null || break
    sleep 0.1
  done
  if grep -q '^ready' "$demo/launcher-pilot.out" 2>/dev/null; then
    xwd -root -silent | convert xwd:- png:"$demo/launcher.png"
    echo "demo: screenshot $demo/launcher.png"
  else
    echo "demo: the launcher's main window did not come up" >&2
  fi
  touch "$done_file"
  wait "$pilot" || true
  tr -d '\r' <"$demo/launcher-pilot.out" | grep -v '^ready' || true
fi
# Bounded: a program that does not end is stopped with its Wine server.
( sleep "${QV_DEMO_TIMEOUT:-60}"; kill -0 "$program" 2>/dev/null && echo "demo: Quarnvale.exe still running, stopping it" >&2 && wineserver -k ) &
watchdog=$!
status=0
wait "$program" || status=$?
kill "$watchdog" 2>/dev/null || true
exit "$status"
