#!/usr/bin/env bash
# Two runs of scripts/package, each in a copy of the checkout in a folder
# of its own and with nothing set by the caller, give the same package,
# byte for byte. Each copy is a clone (for the last commit's time) with the
# checkout's files as they are now laid over it.
set -euo pipefail
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$*"; exit 1; }

copy() {
  if git -C "$source" rev-parse --verify -q HEAD >/dev/null 2>&1; then
    git clone -q "$source" "$1"
    (cd "$source" && git ls-files -z --cached --others --exclude-standard) |
      (cd "$source" && tar --null --ignore-failed-read -T - -cf - 2>/dev/null) | tar -xf - -C "$1"
  else
    mkdir -p "$1"
    (cd "$source" && tar --exclude='./build*' -cf - .) | tar -xf - -C "$1"
  fi
}

debs=()
for name in first second-copy; do
  copy "$work/$name"
  deb=$(env -u SOURCE_DATE_EPOCH "$work/$name/scripts/package" 2>"$work/$name.log" | tail -1) ||
    { tail -20 "$work/$name.log"; fail "scripts/package failed in $work/$name"; }
  debs+=("$deb")
done
if ! cmp "${debs[0]}" "${debs[1]}"; then
  for deb in "${debs[@]}"; do dpkg-deb -c "$deb" >"$deb.list"; done
  diff "${debs[0]}.list" "${debs[1]}.list" || true
  fail "the packages differ"
fi
echo "the same $(stat -c %s "${debs[0]}") bytes from $work/first and $work/second-copy: $(basename "${debs[0]}")"
