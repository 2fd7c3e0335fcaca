#!/bin/sh
# The kernel's protections of shared folders, before and after a test run:
# "record FILE" notes them; "check FILE" fails when the run left any other
# than it found it, and, as root, puts it back.
set -u
names="protected_fifos protected_hardlinks protected_regular protected_symlinks"
case "$1" in
  record)
    # A record that cannot be made costs the run its check, not its tests.
    mkdir -p "$(dirname "$2")" && : > "$2" || { echo "cannot note the settings in $2"; exit 0; }
    for name in $names; do
      [ -r "/proc/sys/fs/$name" ] && echo "$name $(cat "/proc/sys/fs/$name")" >> "$2"
    done
    exit 0 ;;
  check)
    [ -r "$2" ] || { echo "no note of the settings before the run ($2)"; exit 0; }
    status=0
    while read -r name was; do
      now=$(cat "/proc/sys/fs/$name")
      if [ "$now" != "$was" ]; then
        echo "fs.$name was $was before the run and is $now after it"
        if [ "$(id -u)" = 0 ] && echo "$was" > "/proc/sys/fs/$name"; then echo "fs.$name put back to $was"; fi
        status=1
      fi
    done < "$2"
    [ $status = 0 ] && echo "fs.protected_*: as before the run ($(tr '\n' ' ' < "$2"))"
    exit $status ;;
esac
echo "usage: $0 record|check FILE" >&2
exit 2
