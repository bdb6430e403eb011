#!/usr/bin/env bash
# A small file system for the test of a conversion whose target runs out of
# room: a tmpfs of a few hundred kilobytes, reached from Wine through Z:.
# "mount DIR KB" makes it (when mounting is not allowed, DIR holds the file
# no-tiny-disk and the test says it was skipped); "unmount DIR" removes it.
set -u
case "$1" in
mount)
  mkdir -p "$2"
  mountpoint -q "$2" && umount "$2"
  rm -f "$2/no-tiny-disk"
  if ! mount -t tmpfs -o "size=${3}k,mode=0777" qv-tiny-disk "$2" 2>/dev/null; then
    echo "cannot mount a tmpfs here" > "$2/no-tiny-disk"
  fi
  ;;
unmount)
  mountpoint -q "$2" && umount "$2"
  rm -f "$2/no-tiny-disk"
  rmdir "$2" 2>/dev/null
  ;;
esac
exit 0
