#!/usr/bin/env bash
# The Debian package: made by CPack, it holds the program, stripped, its
# manual page, copyright and changelog; lintian finds no error and no
# warning; it depends on the libraries the program links and only
# recommends those it loads when needed; the manual renders cleanly. With
# Debian's flags (third argument debian-flags, as scripts/package builds
# it) the program has the hardening they give.
set -euo pipefail
build=$1
source=$2
flags=${3:-other-flags}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$*"; exit 1; }

groff -man -ww -z "$source/doc/orvello.1" 2>"$work/groff.txt"
if [ -s "$work/groff.txt" ]; then cat "$work/groff.txt"; exit 1; fi

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >/dev/null)
deb=$(ls "$work"/out/*.deb)

# Errors and warnings fail; the informational and pedantic tags are shown.
# They are not held to: spelling-error-in-binary reads the compiler's
# inlined string pieces as words, and the hardening tags, which builds
# without Debian's flags have, are checked below where they count.
status=0
lintian --fail-on error,warning --display-info --pedantic "$deb" >"$work/lintian.txt" 2>&1 || status=$?
grep -v "running with root privileges" "$work/lintian.txt" || true
[ "$status" -eq 0 ] || fail "lintian: status $status"
echo "$(lintian --version): no error, no warning"

# Hard dependencies: the libraries in the program's NEEDED entries, each
# covered by its package; ALSA's and the print service's only recommended.
depends=$(dpkg-deb -f "$deb" Depends)
recommends=$(dpkg-deb -f "$deb" Recommends)
for library in libasound2 libcups; do
  [[ $depends != *"$library"* ]] || fail "Depends names $library: $depends"
  [[ $recommends == *"$library"* ]] || fail "Recommends lacks $library: $recommends"
done
dpkg-deb -x "$deb" "$work/root"
program=$work/root/usr/bin/orvello
test -x "$program"
needed=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
[ -n "$needed" ] || fail "no NEEDED entries"
for soname in $needed; do
  path=$(ldd "$program" | awk -v name="$soname" '$1 == name { print $3 }')
  [ -n "$path" ] || fail "$soname not found by the loader"
  owner=$(dpkg-query -S "$path" 2>/dev/null || dpkg-query -S "${path#/usr}" 2>/dev/null ||
    dpkg-query -S "/usr$path" 2>/dev/null) || fail "no package holds $path"
  package=${owner%%:*}
  [[ ", $depends," == *", $package "* || ", $depends," == *", $package,"* ]] ||
    fail "$soname is in $package, which Depends does not name: $depends"
done

# Stripped as dh_strip strips, the compilers' .comment included.
case "$(file -b "$program")" in
  *", stripped"*) ;;
  *) fail "not stripped: $(file -b "$program")" ;;
esac
! readelf -S -W "$program" | grep -q ' \.comment ' || fail "a .comment section is left"

if [ "$flags" = debian-flags ]; then
  # -z now, _FORTIFY_SOURCE, -fstack-protector-strong and PIE.
  readelf -d "$program" | grep -q 'BIND_NOW' || fail "no BIND_NOW: built without scripts/package's flags?"
  readelf -h "$program" | grep -q 'Type:.*DYN' || fail "not PIE: $(readelf -h "$program" | grep Type:)"
  symbols=$(readelf --dyn-syms -W "$program")
  grep -qE ' __(printf|fprintf|snprintf|memcpy)_chk' <<<"$symbols" || fail "no fortified functions"
  grep -q ' __stack_chk_fail' <<<"$symbols" || fail "no stack protector"
fi

# The licence and the changes where Debian keeps them, the changelog of the
# version packaged.
version=$(dpkg-deb -f "$deb" Version)
doc=$work/root/usr/share/doc/orvello
head -1 "$doc/copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/'
grep -q '^License: Expat' "$doc/copyright"
gzip -dc "$doc/changelog.gz" >"$work/changelog"
[ "$(dpkg-parsechangelog -l "$work/changelog" -S Version)" = "$version" ] ||
  fail "changelog.gz is of $(dpkg-parsechangelog -l "$work/changelog" -S Version), the package of $version"

# The program knows the version it is packaged as.
[ "$("$program" --version </dev/null)" = "orvello $version" ] ||
  fail "--version: $("$program" --version </dev/null) (package $version)"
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
echo "Depends: $depends"
echo "Recommends: $recommends"
