#!/usr/bin/env bash
# The Debian package: made by CPack, it holds the program, stripped, and its
# manual page, declares the runtime libraries, and the manual renders
# cleanly.
set -euo pipefail
build=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

groff -man -ww -z "$source/doc/orvello.1" 2>"$work/groff.txt"
if [ -s "$work/groff.txt" ]; then cat "$work/groff.txt"; exit 1; fi

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >/dev/null)
deb=$(ls "$work"/out/*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for library in libncursesw6 libsdl2 libcups2; do
  case "$depends" in
    *"$library"*) ;;
    *) echo "Depends lacks $library: $depends"; exit 1 ;;
  esac
done
dpkg-deb -x "$deb" "$work/root"
program=$work/root/usr/bin/orvello
test -x "$program"
# Stripped, as Debian ships its programs.
case "$(file -b "$program")" in
  *", stripped"*) ;;
  *) echo "not stripped: $(file -b "$program")"; exit 1 ;;
esac
# The program knows the version it is packaged as.
version=$(dpkg-deb -f "$deb" Version)
[ "$("$program" --version </dev/null)" = "orvello $version" ] ||
  { echo "--version: $("$program" --version </dev/null) (package $version)"; exit 1; }
# Not on a terminal: one line and status 1, so it starts and stops cleanly.
set +e
"$program" </dev/null >"$work/out.txt" 2>&1
status=$?
set -e
[ "$status" -eq 1 ] || { echo "status $status"; cat "$work/out.txt"; exit 1; }
[ "$(wc -l <"$work/out.txt")" -eq 1 ] || { cat "$work/out.txt"; exit 1; }
page=$(MANWIDTH=80 man -l "$work/root/usr/share/man/man1/orvello.1.gz" 2>/dev/null | col -b)
grep -q "orvello - keep lottery draws" <<<"$page" || { echo "$page" | head; exit 1; }
grep -q "EXIT STATUS" <<<"$page"
echo "package ok: $(basename "$deb"), $(dpkg-deb -f "$deb" Installed-Size) KiB installed"
