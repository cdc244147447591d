"""Timing a command with its peak memory, for the benchmarks that compare us with other tools."""
import os
import shutil
import subprocess
import threading
import time


def run_timed(command, report, figures="%M", env=None, cwd=None):
    """Runs COMMAND through GNU time, which writes FIGURES (its format) to the file REPORT; answers the
    seconds taken and the command's status. A run that hangs is stopped after ten minutes."""
    start = time.perf_counter()
    process = subprocess.Popen(["/usr/bin/time", "-f", figures, "-o", report] + command, env=env, cwd=cwd,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    # A wait with a timeout polls with sleeps of up to 50 ms, which rounded every time up to the next poll:
    # the wait blocks instead, and a timer stops a run that hangs.
    watchdog = threading.Timer(600, process.kill)
    watchdog.start()
    status = process.wait()
    seconds = time.perf_counter() - start
    watchdog.cancel()
    return seconds, status


def timed(command, report, env=None, cwd=None):
    """Runs COMMAND through GNU time, which writes its figures to the file REPORT; answers the seconds
    taken and the peak resident size in MB. A run that hangs is stopped after ten minutes."""
    seconds, _ = run_timed(command, report, env=env, cwd=cwd)
    with open(report) as f:
        peak_kb = int(f.read().split()[-1])
    return seconds, peak_kb / 1024


def convert_fresh_copy(program, source, folder, options=(), with_output_size=False, with_processor_time=False):
    """One conversion by PROGRAM (with OPTIONS before the file) of a fresh copy of SOURCE in FOLDER, with a
    home of its own and no display, so that no setting or output of another run weighs on it; FOLDER is
    removed afterwards. Answers the seconds taken, the peak resident size in MB and whether the program
    ended with status 0; WITH_OUTPUT_SIZE adds the bytes of what it wrote, after the seconds and peak;
    WITH_PROCESSOR_TIME adds the processor seconds (user and system) last, which other work on a shared
    machine barely moves where it stretches the seconds taken."""
    home = os.path.join(folder, "home")
    os.makedirs(home)
    copy = os.path.join(folder, os.path.basename(source))
    shutil.copyfile(source, copy)
    environment = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
                       XDG_CACHE_HOME=os.path.join(home, "cache"))
    environment.pop("DISPLAY", None)
    report = os.path.join(folder, "time.txt")
    seconds, _ = run_timed([program, *options, copy], report, figures="%U %S %M", env=environment)
    with open(report) as text:
        figures = text.read()
    succeeded = "exited with non-zero status" not in figures
    user, system, peak_kb = figures.split()[-3:]
    peak = int(peak_kb) / 1024
    outputs = [name for name in os.listdir(folder) if name not in ("home", "time.txt", os.path.basename(copy))]
    size = sum(os.path.getsize(os.path.join(folder, name)) for name in outputs)
    shutil.rmtree(folder)
    answer = (seconds, peak, size, succeeded) if with_output_size else (seconds, peak, succeeded)
    return answer + (float(user) + float(system),) if with_processor_time else answer
