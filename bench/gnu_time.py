"""Timing a command with its peak memory, for the benchmarks that compare us with other tools."""
import subprocess
import threading
import time


def timed(command, report, env=None, cwd=None):
    """Runs COMMAND through GNU time, which writes its figures to the file REPORT; answers the seconds
    taken and the peak resident size in MB. A run that hangs is stopped after ten minutes."""
    start = time.perf_counter()
    process = subprocess.Popen(["/usr/bin/time", "-f", "%M", "-o", report] + command, env=env, cwd=cwd,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    # A wait with a timeout polls with sleeps of up to 50 ms, which rounded every time up to the next poll:
    # the wait blocks instead, and a timer stops a run that hangs.
    watchdog = threading.Timer(600, process.kill)
    watchdog.start()
    process.wait()
    seconds = time.perf_counter() - start
    watchdog.cancel()
    with open(report) as f:
        peak_kb = int(f.read().split()[-1])
    return seconds, peak_kb / 1024
