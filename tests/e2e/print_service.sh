#!/usr/bin/env bash
# A private print service for tests: a CUPS scheduler whose configuration,
# spool, logs and socket all live in one directory, so it leaves the
# machine's own print service alone and several can run at once. It needs
# root (the capture backend runs as root) and the cups-daemon and
# cups-client packages.
#
# Source this file and call:
#   print_service_start DIR       start the scheduler in the background and
#                                 wait until it answers; exports CUPS_SERVER
#   print_service_queue DIR NAME  add the raw queue NAME, whose jobs land
#                                 whole, byte for byte, in DIR/jobs/job-ID,
#                                 and make it the default destination
#   print_service_stop DIR        end the scheduler and what it started;
#                                 DIR stays for the caller to remove
# A program that keeps the scheduler as its own child (so that it reaps it)
# runs "print_service.sh run DIR" instead of start, then "wait DIR". The
# same names work as commands: print_service.sh start|run|wait|queue|stop.
# Any program run with CUPS_SERVER=DIR/cups.sock uses this scheduler.

print_service_setup() {
  local dir=$1
  [ -n "$dir" ] || { echo "print_service: no directory" >&2; return 1; }
  [ "$(id -u)" -eq 0 ] || { echo "print_service: needs root" >&2; return 1; }
  [ -x /usr/sbin/cupsd ] || { echo "print_service: no /usr/sbin/cupsd" >&2; return 1; }
  mkdir -p "$dir"/etc "$dir"/spool/tmp "$dir"/cache "$dir"/state "$dir"/log "$dir"/jobs \
    "$dir"/bin/backend || return 1
  chmod 0755 "$dir" "$dir"/bin "$dir"/bin/backend

  cat >"$dir/etc/cupsd.conf" <<EOF
Listen $dir/cups.sock
Browsing No
WebInterface No
LogLevel warn
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
  cat >"$dir/etc/cups-files.conf" <<EOF
ServerRoot $dir/etc
ServerBin $dir/bin
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
SystemGroup root
FileDevice No
EOF

  # The scheduler starts its helpers from its own ServerBin.
  ln -sfn /usr/lib/cups/daemon "$dir/bin/daemon"
  [ -d /usr/lib/cups/filter ] && ln -sfn /usr/lib/cups/filter "$dir/bin/filter"

  # A file: device on a raw queue silently writes nothing, hence this
  # backend. Mode 0700 makes the scheduler run it as root. Each job is
  # written under a hidden name first, so a job file seen is complete.
  cat >"$dir/bin/backend/capture" <<'EOF'
#!/bin/sh
if [ $# -eq 0 ]; then
  echo 'direct capture "Unknown" "Job capture"'
  exit 0
fi
jobs=${DEVICE_URI#capture:}
if [ $# -ge 6 ]; then cat "$6"; else cat; fi >"$jobs/.job-$1" && mv "$jobs/.job-$1" "$jobs/job-$1"
EOF
  chmod 0700 "$dir/bin/backend/capture"
}

print_service_start() {
  local dir=$1
  print_service_setup "$dir" || return 1
  /usr/sbin/cupsd -f -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf" \
    </dev/null >"$dir/log/cupsd.out" 2>&1 &
  echo $! >"$dir/cupsd.pid"
  export CUPS_SERVER=$dir/cups.sock
  print_service_wait "$dir"
}

print_service_run() {
  local dir=$1
  print_service_setup "$dir" || return 1
  echo $$ >"$dir/cupsd.pid"
  exec /usr/sbin/cupsd -f -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf" \
    </dev/null >"$dir/log/cupsd.out" 2>&1
}

print_service_wait() {
  local dir=$1 tries
  # lpstat's exit status says nothing here; its text does.
  for ((tries = 0; tries < 300; ++tries)); do
    if CUPS_SERVER=$dir/cups.sock lpstat -r 2>/dev/null | grep -q 'scheduler is running'; then
      return 0
    fi
    [ -f "$dir/cupsd.pid" ] && ! print_service_running "$(cat "$dir/cupsd.pid")" && break
    sleep 0.1
  done
  echo "print_service: the scheduler did not start" >&2
  cat "$dir/log/cupsd.out" "$dir/log/error_log" >&2 2>/dev/null
  print_service_stop "$dir"
  return 1
}

print_service_queue() {
  local dir=$1 name=$2
  CUPS_SERVER=$dir/cups.sock lpadmin -p "$name" -E -v "capture:$dir/jobs" -m raw &&
    CUPS_SERVER=$dir/cups.sock lpadmin -d "$name"
}

# A scheduler whose parent has gone lingers as a zombie until it is
# reaped; it counts as ended.
print_service_running() {
  [ -e "/proc/$1" ] && ! grep -q '^State:[[:space:]]*Z' "/proc/$1/status" 2>/dev/null
}

print_service_stop() {
  local dir=$1 pid tries
  [ -f "$dir/cupsd.pid" ] || return 0
  pid=$(cat "$dir/cupsd.pid")
  # The scheduler stops the backends it runs when it ends.
  kill -TERM "$pid" 2>/dev/null
  for ((tries = 0; tries < 100; ++tries)); do
    print_service_running "$pid" || break
    sleep 0.1
  done
  print_service_running "$pid" && kill -KILL "$pid" 2>/dev/null
  rm -f "$dir/cupsd.pid"
  return 0
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -u
  case "${1:-}" in
    start) print_service_start "${2:-}" ;;
    run) print_service_run "${2:-}" ;;
    wait) print_service_wait "${2:-}" ;;
    queue) print_service_queue "${2:-}" "${3:-}" ;;
    stop) print_service_stop "${2:-}" ;;
    *)
      echo "usage: $0 start|run|wait|stop DIR | queue DIR NAME" >&2
      exit 2
      ;;
  esac
fi
