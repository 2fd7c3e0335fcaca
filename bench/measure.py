#!/usr/bin/env python3
"""Drives orvello (and a minimal ncursesw program beside it) in pseudo-terminals
with scripted keys, and prints one line per figure with its goal.

Usage: measure.py ORVELLO BASELINE [--capture-jobs DIR] [--commands-only]
With --capture-jobs, CUPS_SERVER names a private print service whose default
queue lands its jobs in DIR, and the 200-play run is a fast dump printed
there; without it the run is on the screen only, a key typed ahead for each
pause. Its tones go through ALSA's file plugin into a file.

The commands are timed as whole processes (fork to exit), each beside a
baseline over the same numbers in the same run: `sort | uniq -c` through sh,
which counts them as stats does, and for check an awk one-liner that matches
each play against the draw and counts the plays by matches. The peak memory
of a command is its maximum resident size as GNU time reports it. Filtered
plays that keep few plays are timed over many seeds, the slowest shown; the
wheels of 49 numbers once each, given --seconds 1.

Rules used throughout:
- A burst of output has ended when no byte has come for QUIET seconds; its end
  is the arrival of its last byte, so the quiet gap itself is never counted.
- Start-up is exec to the end of the burst holding the title's wide "TM".
- A key's latency is from writing it to the end of the burst it caused.
- The run is from writing its last key to the arrival of "MAIN MENU" after it;
  its bytes are all those read in that time, set-up and menu frames included.
- CPU is utime + stime from /proc/PID/stat; the idle figure uses the per-thread
  run times in /proc/PID/task/*/schedstat (nanoseconds) where the kernel has
  them, as ticks of 10 ms are too coarse for a goal of 0.01 s.
"""

import fcntl
import subprocess
import os
import pty
import select
import shutil
import signal
import statistics
import struct
import sys
import tempfile
import termios
import time

ROWS, COLUMNS = 25, 80
QUIET = 0.040
SAMPLES = 50
STARTS = 10
IDLE_SECONDS = 10.0
PLAYS = 200
TONE_SECONDS = 0.4 / 18.2
BALLS_PER_PLAY = 6
TITLE_MARK = "\uFF34\uFF2D".encode()  # the wide "TM" of the title
PAGE_DOWN, HOME = b"\x1b[6~", b"\x1b[1~"
RECORDS = 40  # 7 values a record (6 numbers and the 99), fewer than 333 values
TICK = os.sysconf("SC_CLK_TCK")


class Session:
    """One program in its own pseudo-terminal of 80x25."""

    def __init__(self, argv, cwd, env):
        self.started = time.monotonic()
        pid, fd = pty.fork()
        if pid == 0:
            try:
                fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLUMNS, 0, 0))
                os.chdir(cwd)
                os.execve(argv[0], argv, env)
            finally:
                os._exit(127)
        self.pid, self.fd = pid, fd
        self.total = 0  # bytes read from the terminal so far
        self.seen = bytearray()  # output since the last mark()
        self.last_byte_at = None
        self.ended = False
        self.rusage = None

    def read_some(self, timeout):
        """Reads what comes within timeout; False when nothing came."""
        if self.ended:
            time.sleep(timeout)
            return False
        ready, _, _ = select.select([self.fd], [], [], timeout)
        if not ready:
            return False
        try:
            data = os.read(self.fd, 65536)
        except OSError:
            data = b""
        if not data:
            self.ended = True
            return False
        self.last_byte_at = time.monotonic()
        self.total += len(data)
        self.seen += data
        return True

    def mark(self):
        self.seen = bytearray()

    def wait_for(self, text, timeout=10.0):
        """Reads until text has come since the last mark; its arrival time."""
        deadline = time.monotonic() + timeout
        while text not in self.seen:
            left = deadline - time.monotonic()
            if left <= 0 or self.ended:
                tail = bytes(self.seen[-400:])
                raise RuntimeError(f"{text!r} did not come within {timeout} s; last output: {tail!r}")
            self.read_some(min(left, 0.5))
        return self.last_byte_at

    def settle(self, quiet=QUIET):
        """Reads until the output has been quiet; the last byte's arrival."""
        while self.read_some(quiet):
            pass
        return self.last_byte_at

    def send(self, keys):
        os.write(self.fd, keys)
        return time.monotonic()

    def key_latency(self, keys):
        """Time from the key until the last byte of the output it caused."""
        self.settle()
        before = self.total
        sent = self.send(keys)
        end = self.settle()
        if self.total == before:
            raise RuntimeError(f"no output for key {keys!r}")
        return end - sent

    def cpu_seconds(self):
        with open(f"/proc/{self.pid}/stat") as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / TICK

    def thread_cpu_seconds(self):
        """Run time of the live threads, or None without schedstat."""
        total = 0
        try:
            for task in os.listdir(f"/proc/{self.pid}/task"):
                with open(f"/proc/{self.pid}/task/{task}/schedstat") as stat:
                    total += int(stat.read().split()[0])
        except OSError:
            return None
        return total / 1e9

    def peak_resident_bytes(self):
        with open(f"/proc/{self.pid}/status") as status:
            for line in status:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1]) * 1024
        return None

    def finish(self, keys=None, timeout=5.0):
        """Ends the program (with keys, else SIGTERM) and reaps it."""
        if keys and not self.ended:
            self.send(keys)
        deadline = time.monotonic() + timeout
        signalled = keys is None
        if signalled:
            os.kill(self.pid, signal.SIGTERM)
        while True:
            pid, _, rusage = os.wait4(self.pid, os.WNOHANG)
            if pid == self.pid:
                self.rusage = rusage
                break
            if time.monotonic() > deadline:
                os.kill(self.pid, signal.SIGKILL if signalled else signal.SIGTERM)
                signalled = True
                deadline = time.monotonic() + timeout
            self.read_some(0.05)
        os.close(self.fd)


def child_environment(extra=None):
    env = {
        "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
        "TERM": "xterm-256color",
        "LANG": "C.UTF-8",
    }
    env.update(extra or {})
    return env


def write_setup(directory):
    with open(os.path.join(directory, "SETUP"), "wb") as setup:
        setup.write(b"LOTTO, 6  49  0  0 \r\n")


def write_datafile(directory):
    with open(os.path.join(directory, "LOTTO.DAT"), "wb") as datafile:
        for record in range(RECORDS):
            for position in range(6):
                datafile.write(b" %d \r\n" % ((record * 7 + position * 8) % 49 + 1))
            datafile.write(b" 99 \r\n")


def to_main_menu(session):
    session.mark()
    session.wait_for(b"MAIN MENU")
    session.settle()


def measure_start_up(orvello, baseline, directory):
    """Medians of exec to the title's frame, the two programs taking turns."""
    times = {"orvello": [], "baseline": []}
    for _ in range(STARTS):
        for name, argv, end_keys in (("orvello", [orvello], None), ("baseline", [baseline], b"q")):
            session = Session(argv, directory, child_environment())
            session.wait_for(TITLE_MARK)
            times[name].append(session.settle() - session.started)
            session.finish(end_keys)
    return statistics.median(times["orvello"]), statistics.median(times["baseline"])


def idle_cpu(session):
    """CPU seconds over IDLE_SECONDS of waiting, the output drained."""
    session.settle(0.5)
    stat_before, threads_before = session.cpu_seconds(), session.thread_cpu_seconds()
    idle_end = time.monotonic() + IDLE_SECONDS
    while time.monotonic() < idle_end:
        session.read_some(idle_end - time.monotonic())
    stat_used = session.cpu_seconds() - stat_before
    threads_after = session.thread_cpu_seconds()
    if threads_before is None or threads_after is None:
        return stat_used
    return threads_after - threads_before


def measure_interactive(orvello, baseline_program, directory):
    write_datafile(directory)
    session = Session([orvello], directory, child_environment())
    baseline = Session([baseline_program], directory, child_environment())
    baseline.wait_for(TITLE_MARK)
    to_main_menu(session)

    idle = idle_cpu(session)  # the main menu waiting, nothing typed

    # B at the main menu asks for another game, N shows the DATABASES menu,
    # R goes back.
    menu, question, baseline_menu = [], [], []
    for _ in range(SAMPLES):
        session.mark()
        question.append(session.key_latency(b"B"))
        if b"Select Another Game" not in session.seen:
            raise RuntimeError("B at the main menu did not ask for another game")
        baseline_menu.append(baseline.key_latency(b"n"))
        session.mark()
        menu.append(session.key_latency(b"N"))
        if b"DATABASES" not in session.seen:
            raise RuntimeError("N did not show the DATABASES menu")
        baseline_menu.append(baseline.key_latency(b"n"))
        session.mark()
        session.send(b"R")
        session.wait_for(b"MAIN MENU")

    # The record browser: PgDn through the records, Home at the last.
    session.mark()
    session.send(b"BNC")
    session.wait_for(b"RECORD #")
    session.settle()
    records_shown = RECORDS - 1 if 7 * RECORDS > 333 else RECORDS
    page, baseline_page = [], []
    current = 1
    for _ in range(SAMPLES):
        if current == records_shown:
            session.key_latency(HOME)
            current = 1
        page.append(session.key_latency(PAGE_DOWN))
        current += 1
        baseline_page.append(baseline.key_latency(b"n"))
    session.send(b"\x1b")
    to_main_menu(session)
    session.finish(b"X")
    baseline.finish(b"q")
    median = statistics.median
    return {
        "idle": idle,
        "question": (median(question), median(baseline_menu)),
        "menu": (median(menu), median(baseline_menu)),
        "page": (median(page), median(baseline_page)),
    }


def job_files(jobs):
    if not jobs or not os.path.isdir(jobs):
        return []
    return sorted(name for name in os.listdir(jobs) if name.startswith("job-"))


def measure_generation(orvello, directory, capture_jobs):
    # The tones go through ALSA to its file plugin, in place of the
    # machine's configuration: the real speaker, heard by no one, the same
    # on every machine.
    tones = os.path.join(directory, "tones.raw")
    config = os.path.join(directory, "alsa.conf")
    with open(config, "w") as out:
        out.write('pcm.!default {\n  type file\n  slave.pcm { type null }\n'
                  f'  file "{tones}"\n  format "raw"\n}}\n')
    extra = {"ALSA_CONFIG_PATH": config}
    if capture_jobs:
        extra["CUPS_SERVER"] = os.environ["CUPS_SERVER"]
    jobs_before = job_files(capture_jobs)
    session = Session([orvello], directory, child_environment(extra))
    to_main_menu(session)
    session.mark()
    session.send(b"A")
    session.wait_for(b"(Y/N)")
    session.settle()
    session.mark()
    session.send(b"N")
    session.wait_for(b"Fancy")
    session.settle()
    session.mark()
    session.send(b"%d\r" % PLAYS)
    session.wait_for(b"OUTPUT CONTROL")
    session.settle()

    session.mark()
    bytes_before, cpu_before = session.total, session.cpu_seconds()
    # Without a print service of our own, nothing is printed (a real printer
    # must not get the pages): the run is on the screen only, with a key
    # typed ahead for each pause and each check for Esc.
    started = session.send(b"B" if capture_jobs else b"A" + b" " * (2 * PLAYS))
    ended = session.wait_for(b"MAIN MENU", timeout=PLAYS * BALLS_PER_PLAY * TONE_SECONDS * 3 + 30)
    session.settle()
    wall = ended - started
    cpu = session.cpu_seconds() - cpu_before
    run_bytes = session.total - bytes_before
    peak = session.peak_resident_bytes()
    idle_after = idle_cpu(session)
    session.finish(b"X")
    if peak is None:
        peak = session.rusage.ru_maxrss * 1024

    printer = "on the screen only, keys typed ahead: a private print service needs root and cupsd"
    if capture_jobs:
        deadline = time.monotonic() + 5
        new_jobs = []
        while time.monotonic() < deadline:
            new_jobs = [job for job in job_files(capture_jobs) if job not in jobs_before]
            if new_jobs:
                break
            time.sleep(0.1)
        if new_jobs:
            size = os.path.getsize(os.path.join(capture_jobs, new_jobs[-1]))
            printer = f"fast dump printed to a capture queue: one job of {size} bytes"
        else:
            printer = "fast dump, but no job reached the capture queue"
    return {
        "pacing": wall / (PLAYS * BALLS_PER_PLAY * TONE_SECONDS),
        "wall": wall,
        "cpu": cpu / wall,
        "bytes": run_bytes / PLAYS,
        "peak": peak,
        "printer": printer,
        "idle after": idle_after,
    }


COMMAND_RUNS = 15
RESULT_LINES = 10000


def timed(argv, cwd, before=None):
    """Median wall time of a process run COMMAND_RUNS times."""
    times = []
    for _ in range(COMMAND_RUNS):
        if before:
            before()
        started = time.monotonic()
        subprocess.run(argv, cwd=cwd, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, check=True)
        times.append(time.monotonic() - started)
    return statistics.median(times)


def measure_commands(orvello, directory):
    """import of a 10,000-line results file and stats on a full datafile."""
    with open(os.path.join(directory, "SETUP"), "wb") as setup:
        setup.write(b"LOTTO, 6  49  0  1 \r\n")
    results = os.path.join(directory, "results.csv")
    with open(results, "w") as out:
        out.write("Draw date,Ball 1,Ball 2,Ball 3,Ball 4,Ball 5,Ball 6,Bonus\n")
        for n in range(RESULT_LINES):
            numbers = sorted({(n * 5 + i * 8) % 49 + 1 for i in range(7)})
            out.write(f"{2024 - n // 300:04d}-{12 - n // 25 % 12:02d}-{28 - n % 25:02d},"
                      + ",".join(map(str, numbers)) + "\n")
    datafile = os.path.join(directory, "LOTTO.DAT")

    def no_datafile():
        for stored in (datafile, os.path.join(directory, "LOTTO.history")):
            if os.path.exists(stored):
                os.remove(stored)

    counting = ["sh", "-c", "tr , '\\n' < results.csv | sort | uniq -c"]
    own_import = timed([orvello, "import", "results.csv"], directory, no_datafile)
    base_import = timed(counting, directory)
    subprocess.run([orvello, "import", "results.csv"], cwd=directory, stdout=subprocess.DEVNULL, check=True)
    with open(os.path.join(directory, "LOTTO.history"), "rb") as stored:
        values = sum(line.count(b" ") + line.count(b",") for line in stored if not line.startswith(b"#"))
    own_stats = timed([orvello, "stats"], directory)
    base_stats = timed(["sh", "-c", "grep -v '^#' LOTTO.history | cut -d, -f2- | tr ', ' '\\n\\n' | sort | uniq -c"],
                       directory)
    planted = measure_planted(orvello, directory)
    return {"import": (own_import, base_import), "stats": (own_stats, base_stats, values), "planted": planted}


FILTER_SEEDS = 20


def slowest(argv, cwd, seeds):
    """The slowest wall time of the command over the seeds, one run each."""
    worst = 0.0
    for seed in range(seeds):
        started = time.monotonic()
        subprocess.run(argv + ["--seed", str(seed)], cwd=cwd, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=True)
        worst = max(worst, time.monotonic() - started)
    return worst


def measure_picks(orvello, directory):
    """Filtered plays that keep few plays, over many seeds, and wheels of 49
    numbers given a second."""
    few = slowest([orvello, "plays", "10", "--game", "LOTTO:10/99", "--sum", "55-85"], directory, FILTER_SEEDS)
    one = slowest([orvello, "plays", "1", "--game", "LOTTO:6/49", "--sum", "21-21"], directory, FILTER_SEEDS)
    wheels = {}
    for guarantee in ("3if6", "4if6"):
        argv = [orvello, "wheel", "--game", "LOTTO:6/49", "--count", "49", "--guarantee", guarantee, "--seconds", "1"]
        started = time.monotonic()
        done = subprocess.run(argv, cwd=directory, stdin=subprocess.DEVNULL, capture_output=True, text=True,
                              check=True)
        wheels[guarantee] = (time.monotonic() - started, len(done.stdout.splitlines()) - 1)
    return {"few": few, "one": one, "wheels": wheels}


MILLION = 1000000
LONG_RUNS = 5
DRAW = "3 7 12 25 31 44 9"
AWK_CHECK = ("awk 'BEGIN { split(\"3 7 12 25 31 44\", d, \" \"); for (i in d) w[d[i]] = 1 }"
             " { m = 0; s = \"\"; for (i = 1; i <= NF; i++) if ($i in w) { m++; s = s \" \" $i }"
             " print $0 \": \" m \" matches (\" s \")\"; c[m]++ }"
             " END { for (k in c) print c[k], \"with\", k }' plays.txt")


def timed_with_peak(argv, cwd, runs, before=None, check=True):
    """Median wall time of a process run `runs` times, and its largest peak
    resident size in bytes. The peak comes from GNU time, whose own fork
    is small: a child forked from this Python would count Python's pages.
    With check False, a run that fails (a refused file) counts too."""
    times, peak = [], 0
    peak_file = os.path.join(cwd, ".peak")
    for _ in range(runs):
        if before:
            before()
        started = time.monotonic()
        subprocess.run(["/usr/bin/time", "-f", "%M", "-o", peak_file] + argv, cwd=cwd, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=check)
        times.append(time.monotonic() - started)
        with open(peak_file) as kib:
            peak = max(peak, int(kib.read().split()[-1]) * 1024)
    os.remove(peak_file)
    return statistics.median(times), peak


ONE_DATE_LINES = 40000


def measure_long_inputs(orvello, directory):
    """import of a million-line results file of a two-pool game (two draws a
    day, newest first) into an empty history, import of 40,000 draws of one
    date against as many of as many dates, into an empty history and beside
    as many stored, and check of a million plays against a draw."""
    import datetime
    import random
    with open(os.path.join(directory, "GAMES.TXT"), "w") as games:
        games.write("EURO 5/50+2/12\nKENO 20/80 spots 1-10\n")
    draws = random.Random(2027)
    newest = datetime.date(2026, 12, 24)
    with open(os.path.join(directory, "million.csv"), "w") as out:
        out.write("Draw date,Ball 1,Ball 2,Ball 3,Ball 4,Ball 5,Star 1,Star 2\n")
        for n in range(MILLION):
            numbers = sorted(draws.sample(range(1, 51), 5)) + sorted(draws.sample(range(1, 13), 2))
            day = newest - datetime.timedelta(days=n // 2)
            out.write(day.isoformat() + "," + ",".join(map(str, numbers)) + "\n")
    for name, one_date in (("one_date.csv", True), ("many_dates.csv", False)):
        with open(os.path.join(directory, name), "w") as out:
            for n in range(ONE_DATE_LINES):
                day = newest if one_date else newest - datetime.timedelta(days=n)
                out.write(day.isoformat() + "," + ",".join(map(str, sorted(draws.sample(range(1, 81), 20)))) + "\n")
    # Numbered draws of one date beside as many stored of it, against as
    # many of as many dates, each beside one stored of its date: each draw
    # is told from the stored ones by its number, all through the whole
    # merge.
    for name, one_date, first in (("one_date_stored.csv", True, 0), ("one_date_beside.csv", True, ONE_DATE_LINES),
                                  ("dates_stored.csv", False, 0), ("dates_beside.csv", False, ONE_DATE_LINES)):
        with open(os.path.join(directory, name), "w") as out:
            for n in range(ONE_DATE_LINES):
                day = newest if one_date else newest - datetime.timedelta(days=n)
                when = f"{day.isoformat()} draw {first + ONE_DATE_LINES - n}"
                out.write(when + "," + ",".join(map(str, sorted(draws.sample(range(1, 81), 20)))) + "\n")
    with open(os.path.join(directory, "plays.txt"), "w") as out:
        for n in range(MILLION):
            out.write(" ".join(str(v) for v in sorted({(n * 7 + i * 11) % 49 + 1 for i in range(6)})) + "\n")

    def no_history(name):
        def remove():
            path = os.path.join(directory, name)
            if os.path.exists(path):
                os.remove(path)
        return remove

    own_import, peak = timed_with_peak([orvello, "import", "--game", "EURO", "million.csv"], directory, LONG_RUNS,
                                       no_history("EURO.history"))
    base_import, _ = timed_with_peak(["sh", "-c", "tr , ' ' < million.csv | sort | uniq -c"], directory, LONG_RUNS)
    one_date, _ = timed_with_peak([orvello, "import", "--game", "KENO", "one_date.csv"], directory, LONG_RUNS,
                                  no_history("KENO.history"))
    many_dates, _ = timed_with_peak([orvello, "import", "--game", "KENO", "many_dates.csv"], directory, LONG_RUNS,
                                    no_history("KENO.history"))
    def stored_from(name):
        no_history("KENO.history")()
        subprocess.run([orvello, "import", "--game", "KENO", name], cwd=directory, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=True)
        with open(os.path.join(directory, "KENO.history"), "rb") as history:
            stored = history.read()

        def restore():
            with open(os.path.join(directory, "KENO.history"), "wb") as history:
                history.write(stored)
        return restore

    one_beside, _ = timed_with_peak([orvello, "import", "--game", "KENO", "one_date_beside.csv"], directory, LONG_RUNS,
                                    stored_from("one_date_stored.csv"))
    dates_beside, _ = timed_with_peak([orvello, "import", "--game", "KENO", "dates_beside.csv"], directory, LONG_RUNS,
                                      stored_from("dates_stored.csv"))
    own_check, check_peak = timed_with_peak([orvello, "check", "--game", "LOTTO:6/49+1", "--plays", "plays.txt"]
                                            + DRAW.split(), directory, LONG_RUNS)
    base_check, _ = timed_with_peak(["sh", "-c", AWK_CHECK], directory, LONG_RUNS)
    return {"import": (own_import, base_import, peak), "one date": (one_date, many_dates),
            "one date beside": (one_beside, dates_beside),
            "check": (own_check, base_check, check_peak)}


PLANTED_NAMES = 200000


def measure_planted(orvello, directory):
    """A change of the datafile beside 200,000 names that look like a save's
    leftovers, against the same change without them."""
    with open(os.path.join(directory, "one.csv"), "w") as out:
        out.write("3,7,12,25,31,44,9\n")
    names = ("LOTTO.DAT", "LOTTO.history")
    kept = {}
    for name in names:
        with open(os.path.join(directory, name), "rb") as stored:
            kept[name] = stored.read()

    def restore_in(folder):
        def restore():
            for name in names:
                with open(os.path.join(folder, name), "wb") as restored:
                    restored.write(kept[name])
        return restore

    restore = restore_in(directory)

    change = [orvello, "import", "one.csv"]
    alone = timed(change, directory, restore)
    crowd = os.path.join(directory, "crowd")
    os.mkdir(crowd)
    for name in ("SETUP", "LOTTO.DAT", "LOTTO.history", "one.csv"):
        shutil.copy(os.path.join(directory, name), crowd)
    for n in range(PLANTED_NAMES):
        os.close(os.open(os.path.join(crowd, f".LOTTO.DAT.orvello-{n % 1000}-{n:06d}"), os.O_CREAT | os.O_WRONLY))
    among = timed(change, crowd, restore_in(crowd))
    shutil.rmtree(crowd)
    return among, alone


PLANTED_HISTORY_BYTES = 64 << 20


def measure_planted_history(orvello, directory):
    """The largest peak of game list and stats over a planted history of
    64 MiB, of commas and of one draw's numbers, which they refuse: what
    they keep is the file's text."""
    with open(os.path.join(directory, "GAMES.TXT"), "w") as games:
        games.write("EURO 5/50+2/12\n")
    history = os.path.join(directory, "EURO.history")
    numbers = "2026-01-01," + "1 " * ((PLANTED_HISTORY_BYTES - 16) // 2) + ",1 2\n"
    peak = 0
    for planted in ("," * PLANTED_HISTORY_BYTES, numbers):
        with open(history, "w") as out:
            out.write(planted)
        for argv in ([orvello, "game", "list"], [orvello, "stats", "--game", "EURO"]):
            _, one = timed_with_peak(argv, directory, 1, check=False)
            peak = max(peak, one)
    return peak


HISTORY_DRAWS = 3120  # twenty years of a game drawn twice a week


def measure_history(orvello, directory):
    """Twenty years of a two-pool game: its import into an empty history, and
    stats over its newest 100 draws, each against sort | uniq -c over the
    same numbers."""
    with open(os.path.join(directory, "GAMES.TXT"), "w") as games:
        games.write("EUROMILLIONS 5/50+2/12\n")
    with open(os.path.join(directory, "results.csv"), "w") as out:
        out.write("DrawDate,Ball 1,Ball 2,Ball 3,Ball 4,Ball 5,Lucky Star 1,Lucky Star 2\n")
        day = 0
        for n in range(HISTORY_DRAWS):
            balls = sorted({(n * 7 + i * 11) % 50 + 1 for i in range(5)})
            while len(balls) < 5:
                balls = sorted(set(balls) | {(balls[-1] % 50) + 1})
            stars = sorted({(n * 5) % 12 + 1, (n * 5 + 7) % 12 + 1})
            year, rest = 2026 - day // 365, day % 365
            out.write(f"{year:04d}-{12 - rest // 31:02d}-{28 - rest % 28:02d}," + ",".join(map(str, balls + stars)) + "\n")
            day += 3 if n % 2 else 4
    history = os.path.join(directory, "EUROMILLIONS.history")

    def no_history():
        if os.path.exists(history):
            os.remove(history)

    own_import = timed([orvello, "import", "results.csv", "--game", "EUROMILLIONS", "--skip-bad",
                        "--columns", "Ball 1-Lucky Star 2"], directory, no_history)
    base_import = timed(["sh", "-c", "tail -n +2 results.csv | cut -d, -f2- | tr , '\\n' | sort | uniq -c"], directory)
    subprocess.run([orvello, "import", "results.csv", "--game", "EUROMILLIONS", "--skip-bad", "--columns",
                    "Ball 1-Lucky Star 2"], cwd=directory, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   check=True)
    with open(history) as stored:
        draws = sum(1 for text in stored if text[:1].isdigit())
    own_stats = timed([orvello, "stats", "--game", "EUROMILLIONS", "--last", "100"], directory)
    base_stats = timed(["sh", "-c", "grep -v '^#' EUROMILLIONS.history | cut -d, -f2- | tr ', ' '\\n\\n' | sort | uniq -c"],
                       directory)
    return {"import": (own_import, base_import, draws), "stats": (own_stats, base_stats, draws)}


def line(name, value, unit, goal, detail=""):
    verdict = "ok" if value <= goal else "MISS"
    shown = f"{value:.3f} {unit}".ljust(13)
    goal_text = f"(goal <= {goal:g} {unit})".ljust(22)
    print(f"{name:<22}{shown}{goal_text}{verdict:<6}{detail}".rstrip(), flush=True)


def main():
    args = sys.argv[1:]
    capture_jobs = None
    commands_only = "--commands-only" in args
    if commands_only:
        args.remove("--commands-only")
    if "--capture-jobs" in args:
        at = args.index("--capture-jobs")
        capture_jobs = args[at + 1]
        del args[at : at + 2]
    if len(args) != 2:
        sys.exit(__doc__)
    orvello, baseline = (os.path.abspath(path) for path in args)

    work = tempfile.mkdtemp(prefix="orvello-bench-")
    try:
        commands_dir = os.path.join(work, "commands")
        os.mkdir(commands_dir)
        commands = measure_commands(orvello, commands_dir)
        own, base = commands["import"]
        line("import 10,000 lines", own, "s", 0.25,
             f"{own / base:.2f}x sort | uniq -c over the same numbers ({base * 1e3:.1f} ms), medians of {COMMAND_RUNS}")
        own, base, values = commands["stats"]
        line("stats, 10,000 draws", own / base, "x", 3,
             f"orvello {own * 1e3:.1f} ms, sort | uniq -c {base * 1e3:.1f} ms over its {values} numbers, "
             f"medians of {COMMAND_RUNS}")
        among, alone = commands["planted"]
        line("change, planted names", among / alone, "x", 1.5,
             f"import beside {PLANTED_NAMES:,} planted temporary names {among * 1e3:.1f} ms, "
             f"without {alone * 1e3:.1f} ms, medians of {COMMAND_RUNS}")
        picks_dir = os.path.join(work, "picks")
        os.mkdir(picks_dir)
        picks = measure_picks(orvello, picks_dir)
        line("plays, 20,545 kept", picks["few"], "s", 0.05,
             f"plays 10 --game LOTTO:10/99 --sum 55-85, the slowest of {FILTER_SEEDS} seeds")
        line("plays, 1 kept", picks["one"], "s", 0.05,
             f"plays 1 --game LOTTO:6/49 --sum 21-21, the slowest of {FILTER_SEEDS} seeds")
        for guarantee, (wall, tickets) in picks["wheels"].items():
            line(f"wheel 49, {guarantee}", wall, "s", 2,
                 f"--seconds 1: {tickets} tickets proven over all 13,983,816 draws of 6")
        history_dir = os.path.join(work, "history")
        os.mkdir(history_dir)
        history = measure_history(orvello, history_dir)
        own, base, draws = history["import"]
        line("import 20 years", own / base, "x", 3,
             f"{draws:,} draws of a two-pool game into an empty history, orvello {own * 1e3:.1f} ms, "
             f"sort | uniq -c {base * 1e3:.1f} ms over the same numbers, medians of {COMMAND_RUNS}")
        own, base, draws = history["stats"]
        line("stats --last 100", own / base, "x", 3,
             f"on {draws:,} draws, orvello {own * 1e3:.1f} ms, sort | uniq -c {base * 1e3:.1f} ms over the history's "
             f"numbers, medians of {COMMAND_RUNS}")
        long_dir = os.path.join(work, "long")
        os.mkdir(long_dir)
        long_inputs = measure_long_inputs(orvello, long_dir)
        own, base, peak = long_inputs["import"]
        line("import 1M draws", own / base, "x", 1.0,
             f"two-pool, dated, into an empty history: orvello {own:.2f} s, tr | sort | uniq -c {base:.2f} s "
             f"over the same file, medians of {LONG_RUNS}")
        line("import memory", peak / 2**20, "MiB", 16, "peak resident (GNU time's %M) of the import of a million draws")
        one, many = long_inputs["one date"]
        line("import, one date", one / many, "x", 1.5,
             f"{ONE_DATE_LINES:,} keno draws of one date {one:.2f} s, of as many dates {many:.2f} s, "
             f"medians of {LONG_RUNS}")
        one, many = long_inputs["one date beside"]
        line("import, one date kept", one / many, "x", 1.5,
             f"{ONE_DATE_LINES:,} numbered keno draws of one date beside as many stored of it {one:.2f} s, "
             f"of as many dates beside one stored each {many:.2f} s, medians of {LONG_RUNS}")
        own, base, peak = long_inputs["check"]
        line("check 1M plays", own / base, "x", 1.0,
             f"orvello {own:.2f} s, an awk one-liner matching them {base:.2f} s, medians of {LONG_RUNS}; "
             f"peak {peak / 2**20:.1f} MiB")
        planted_dir = os.path.join(work, "planted")
        os.mkdir(planted_dir)
        peak = measure_planted_history(orvello, planted_dir)
        line("planted history", peak / PLANTED_HISTORY_BYTES, "x", 3,
             f"largest peak resident of game list and stats over a 64 MiB history they refuse, "
             f"{peak / 2**20:.0f} MiB, as a multiple of its size")
        if commands_only:
            return

        start_dir, keys_dir, run_dir = (os.path.join(work, name) for name in ("start", "keys", "run"))
        for directory in (start_dir, keys_dir, run_dir):
            os.mkdir(directory)
            write_setup(directory)

        own, base = measure_start_up(orvello, baseline, start_dir)
        line("start-up", own / base, "x", 1.5,
             f"orvello {own * 1e3:.1f} ms, baseline {base * 1e3:.1f} ms, medians of {STARTS}")

        keys = measure_interactive(orvello, baseline, keys_dir)
        line("idle CPU", keys["idle"], "s", 0.01, f"over {IDLE_SECONDS:g} s at the main menu")
        for name, label in (("menu", "key to DATABASES menu"), ("page", "key PgDn in browser"),
                            ("question", "key B at main menu")):
            own, base = keys[name]
            line(label, own / base, "x", 3,
                 f"orvello {own * 1e3:.2f} ms, baseline {base * 1e3:.2f} ms, medians of {SAMPLES}")

        run = measure_generation(orvello, run_dir, capture_jobs)
        line("pacing", run["pacing"], "x", 1.03,
             f"{run['wall']:.2f} s for {PLAYS} plays, tones through ALSA's file plugin")
        print(f"{'':22}{run['printer']}")
        line("run CPU", run["cpu"], "x", 0.02, "CPU seconds / wall seconds of the run")
        line("terminal bytes", run["bytes"], "B", 150, f"per play, {run['bytes'] * PLAYS:.0f} bytes in all")
        line("memory", run["peak"] / 2**20, "MiB", 16, "peak resident (VmHWM) after the run")
        line("idle CPU after run", run["idle after"], "s", 0.01, f"over {IDLE_SECONDS:g} s at the main menu")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
