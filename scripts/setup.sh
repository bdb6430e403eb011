#!/usr/bin/env bash
# Installs every package the build, the demo and the tests need, fetches and
# amalgamates SQLite from Debian's source package, and prepares the Wine prefix.
# Idempotent: a second run only checks what is there.
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
build=${QV_BUILD:-$top/build}
mkdir -p "$build"

as_root() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }

packages=(g++-mingw-w64-i686-posix cmake ninja-build wine wine32:i386 xvfb xauth
          x11-apps imagemagick locales fonts-wqy-zenhei fonts-wine googletest tcl sqlite3
          dpkg-dev ca-certificates clang llvm)
# qvlib import-jet: Wine's odbc32 forwards to the 32-bit unixODBC and the MDBTools driver.
packages+=(libodbc2:i386 libodbcinst2:i386 odbc-mdbtools:i386 mdbtools)
# The printable book's test: a real browser prints it, poppler reads the PDF back.
packages+=(chromium poppler-utils)
# Team libraries: the server for the tests' own clusters and the driver 32-bit Wine reaches.
packages+=(postgresql odbc-postgresql:i386)

need_install() {
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || return 0
  done
  return 1
}

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  as_root dpkg --add-architecture i386
  as_root apt-get update -q
fi
if need_install; then
  as_root apt-get update -q
  DEBIAN_FRONTEND=noninteractive as_root apt-get install -y -q --no-install-recommends "${packages[@]}"
fi

# The Unicode build of the MDBTools driver, as the Access driver Wine's odbc32 can reach.
if ! grep -q '^\[MDBToolsW\]' /etc/odbcinst.ini 2>/dev/null; then
  printf '[MDBToolsW]\nDescription=MDBTools (Unicode)\nDriver=libmdbodbcW.so\nSetup=libmdbodbcW.so\nFileUsage=1\n' |
    as_root tee -a /etc/odbcinst.ini >/dev/null
fi

# The server's libpq (amd64) and the driver's (i386) come from one source
# package and must carry one version, or apt refuses the pair: installing
# both in one apt-get call lets apt upgrade the server's side alongside, and
# this check stops a machine where they drifted apart.
libpq_versions=$(dpkg-query -W -f='${Version}\n' libpq5:amd64 libpq5:i386 2>/dev/null | sort -u | wc -l)
if [ "$libpq_versions" != 1 ]; then
  echo "setup: libpq5:amd64 and libpq5:i386 differ in version; run apt-get install libpq5:amd64 libpq5:i386" >&2
  exit 1
fi

# The package's own [PostgreSQL Unicode] names a setup library that does not
# exist and logs every call (CommLog=1): replaced by an entry that works.
if ! awk '/^\[PostgreSQL Unicode\]/{s=1;next} /^\[/{s=0} s&&/^CommLog=0/{ok=1} s&&/^Setup=/{bad=1} END{exit !(ok&&!bad)}' /etc/odbcinst.ini 2>/dev/null; then
  odbcinst_new=$(mktemp)
  awk '/^\[PostgreSQL Unicode\]/{s=1;next} /^\[/{s=0} !s' /etc/odbcinst.ini 2>/dev/null > "$odbcinst_new" || true
  printf '\n[PostgreSQL Unicode]\nDescription=PostgreSQL (Unicode)\nDriver=psqlodbcw.so\nDebug=0\nCommLog=0\n' >> "$odbcinst_new"
  as_root cp "$odbcinst_new" /etc/odbcinst.ini
  rm -f "$odbcinst_new"
fi

# zh_CN.UTF-8 makes Wine use code page 936.
if ! locale -a 2>/dev/null | grep -qi '^zh_CN.utf8$'; then
  as_root sed -i 's/^# *zh_CN.UTF-8 UTF-8/zh_CN.UTF-8 UTF-8/' /etc/locale.gen
  grep -q '^zh_CN.UTF-8 UTF-8' /etc/locale.gen || echo 'zh_CN.UTF-8 UTF-8' | as_root tee -a /etc/locale.gen >/dev/null
  as_root locale-gen
fi

# SQLite amalgamation from Debian's source package (binary apt sources only on
# this machine, so a private deb-src list is written next to the build).
sqlite_dir=$build/sqlite
if [ ! -s "$sqlite_dir/sqlite3.c" ]; then
  apt_dir=$build/apt-src
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/sources" "$sqlite_dir"
  for f in /etc/apt/sources.list.d/*.sources; do
    sed 's/^Types: *deb$/Types: deb-src/' "$f" > "$apt_dir/sources/$(basename "$f")"
  done
  opts=(-o Dir::Etc::sourcelist=- -o Dir::Etc::sourceparts="$apt_dir/sources"
        -o Dir::State::Lists="$apt_dir/lists")
  apt-get "${opts[@]}" update -q
  work=$(mktemp -d)
  (cd "$work" && apt-get "${opts[@]}" source --download-only sqlite3 -q)
  (cd "$work" && dpkg-source -x --no-check ./*.dsc src >/dev/null)
  (cd "$work/src" && ./configure >/dev/null && make sqlite3.c >/dev/null)
  cp "$work/src/sqlite3.c" "$work/src/sqlite3.h" "$sqlite_dir/"
  rm -rf "$work"
fi

# A headless Wine prefix in the build tree.
export WINEPREFIX=$build/wineprefix WINEDEBUG=-all LANG=zh_CN.UTF-8 WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/.qv-ready" ]; then
  wineboot -i </dev/null >/dev/null 2>&1 || true
  wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f </dev/null >/dev/null 2>&1
  wineserver -w
  touch "$WINEPREFIX/.qv-ready"
fi
echo "setup: ready ($build)"
