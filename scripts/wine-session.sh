# Sourced: starts a persistent wineserver for the build's prefix, warms the
# prefix, and stops exactly that server when the calling script exits.
# Without it the first Wine process starts background services that inherit
# the caller's pipes, and every program pays Wine's start-up again.
: "${QV_BUILD:?}"
export WINEPREFIX=${QV_WINEPREFIX:-$QV_BUILD/wineprefix} WINEDEBUG=-all LANG=zh_CN.UTF-8
qv_stop_wine() { WINEPREFIX=$WINEPREFIX wineserver -k </dev/null >/dev/null 2>&1 || true; }
trap qv_stop_wine EXIT
(setsid wineserver -p </dev/null >/dev/null 2>&1 &)
timeout 120 wine cmd /c exit </dev/null >/dev/null 2>&1 || true
