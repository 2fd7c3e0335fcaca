#!/usr/bin/env bash
# The package on a system with nothing but its hard dependencies: a root
# file system holding the files of the packages Depends names, and of
# theirs, a terminal description and a locale, and the unpacked package; the
# program run there through chroot: the commands, and the screens in tmux,
# where a printing run shows PRINTER NOT READY and the tones are silent,
# and standard error says why once the terminal is back. chroot needs root:
# skipped (77) without it.
set -euo pipefail
build=$1
skip() { echo "skipped: $*"; exit 77; }
fail() { echo "$*"; exit 1; }
[ "$(id -u)" -eq 0 ] || skip "the minimal system is entered with chroot, which needs root"
command -v tmux >/dev/null || skip "no tmux"
work=$(mktemp -d)
socket=$work/tmux.sock
trap 'tmux -S "$socket" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >/dev/null 2>&1)
deb=$(ls "$work"/out/*.deb)

# The hard dependencies and theirs, by name (the first of alternatives).
names() { tr ',' '\n' | sed 's/|.*//; s/(.*)//; s/:any//; s/[[:space:]]//g' | grep -v '^$' || true; }
queue=$(dpkg-deb -f "$deb" Pre-Depends Depends | sed 's/^[A-Za-z-]*://' | names)
packages=()
while [ -n "$queue" ]; do
  package=$(head -1 <<<"$queue")
  queue=$(tail -n +2 <<<"$queue")
  [[ " ${packages[*]} " == *" $package "* ]] && continue
  packages+=("$package")
  queue+=$'\n'$(dpkg-query -W -f='${Pre-Depends},${Depends}' "$package" | names)
  queue=$(grep -v '^$' <<<"$queue" || true)
done
echo "hard dependencies (${#packages[@]}): ${packages[*]}"

# The root file system: the top-level links of a merged /usr as here, the
# packages' files, the package, and from two essential packages, which every
# Debian system has, ncurses-base's terminal descriptions and libc-bin's
# C.UTF-8 locale.
root=$work/root
mkdir -p "$root"
for top in /bin /sbin /lib /lib32 /lib64 /libx32; do
  if [ -L "$top" ]; then
    mkdir -p "$root/$(readlink "$top")"
    ln -s "$(readlink "$top")" "$root$top"
  fi
done
{
  for package in "${packages[@]}"; do dpkg-query -L "$package"; done
  dpkg-query -L ncurses-base | grep /terminfo/
  dpkg-query -L libc-bin | grep /locale/C.utf8/
} | while read -r file; do
  if [ -f "$file" ] || [ -L "$file" ]; then
    mkdir -p "$root$(dirname "$file")"
    cp -P --preserve=mode,timestamps "$file" "$root$file"
  fi
done
dpkg-deb -x "$deb" "$root"
for library in libasound.so.2 libcups.so.2; do
  [ -z "$(find "$root" -name "$library*")" ] || fail "$library is in the minimal system"
done
in_root() { env -i LANG=C.UTF-8 PATH=/usr/sbin:/usr/bin chroot "$root" /usr/bin/orvello "$@"; }

[ "$(in_root --version </dev/null)" = "orvello $(dpkg-deb -f "$deb" Version)" ] ||
  fail "--version: $(in_root --version </dev/null 2>&1)"
in_root odds --game LOTTO:6/49 </dev/null | grep -q '13,983,816 possible draws' ||
  fail "odds: $(in_root odds --game LOTTO:6/49 </dev/null 2>&1)"
[ "$(in_root plays 3 --game LOTTO:6/49 --seed 7 </dev/null | grep -vc '^#')" -eq 3 ] ||
  fail "plays: $(in_root plays 3 --game LOTTO:6/49 --seed 7 </dev/null 2>&1)"

# The screens, in a tmux started out here.
tmux -S "$socket" -f /dev/null new-session -d -x 80 -y 25 \
  "env -i LANG=C.UTF-8 TERM=screen PATH=/usr/sbin:/usr/bin chroot '$root' /usr/bin/orvello 2>'$work/stderr.txt'; echo \$? >'$work/status'" \; \
  set-option -g status off
screen_text() { tmux -S "$socket" capture-pane -p -t 0 2>/dev/null || true; }
wait_for() {
  for _ in $(seq 100); do
    screen_text | grep -qF "$1" && return 0
    sleep 0.1
  done
  screen_text
  fail "not shown: $1"
}
keys() { tmux -S "$socket" send-keys -t 0 "$@"; }

wait_for "MAIN MENU"
# A printing run of the 3-digit game: the printer is not ready.
keys a
wait_for "CHOOSE"
keys b
wait_for "How Many Plays Do You Fancy"
keys 1 Enter
wait_for "OUTPUT CONTROL"
keys b
wait_for "PRINTER NOT READY.   A=ABORT  R=RETRY"
keys a
wait_for "MAIN MENU"
# A run on the screen: its tones are silent waits.
keys a
wait_for "Select Another Game? (Y/N)"
keys n
wait_for "How Many Plays Do You Fancy"
keys 1 Enter
wait_for "OUTPUT CONTROL"
keys a
wait_for "PRESS ANY KEY TO CONTINUE"
keys Space
wait_for "MAIN MENU"
keys x
for _ in $(seq 100); do [ -s "$work/status" ] && break; sleep 0.1; done
[ "$(cat "$work/status" 2>/dev/null)" = 0 ] || { cat "$work/stderr.txt"; fail "status: $(cat "$work/status" 2>/dev/null)"; }

# Each missing library named once, after the screens.
cat "$work/stderr.txt"
for note in "orvello: printing needs the print service's library libcups.so.2: cannot open shared object file" \
            "orvello: the tones need ALSA's library libasound.so.2: cannot open shared object file"; do
  [ "$(grep -cF "$note" "$work/stderr.txt")" -eq 1 ] || fail "not said once: $note"
done
[ "$(wc -l <"$work/stderr.txt")" -eq 2 ] || fail "more on standard error than the two notes"
echo "minimal system ok: ${#packages[@]} packages, $(du -sh "$root" | cut -f1)"
