#!/usr/bin/env bash
# Stop while a protected package's key is hashed, and SIGKILL while one is decrypted:
#   bench/stop_during_key_hashing.sh [PROGRAM]
# 1. An agile-encrypted .docx that states 10,000,000 hash rounds, the most the format allows (made by
#    scripts/make-encrypted-fixture.py --stated-spins: the key is hashed before the password is checked,
#    so the file hashes all ten million whatever its verifier holds). It is converted once without a
#    signal, to show how long the hashing takes, then TRIES times (default 20) with SIGINT sent SECONDS
#    (default 1) after the start; each stop's time from the signal to the program's end is printed, with
#    the status, then the median and the slowest.
# 2. A large .docx (bench/long_docx.py, MEGABYTES of document XML, default 40) protected with the
#    built-in password in agile encryption, converted KILLS times (default 10) and sent SIGKILL while the
#    program holds its decrypted package (a file of the temporary-files folder that no name reaches, seen
#    in /proc/PID/fd), at a later moment each time; after each, what is left in the temporary-files folder
#    and beside the input is listed (nothing is the expected answer).
# Every run has a home of its own, so that its temporary-files folder holds only what that run left.
# PROGRAM defaults to build-release/bin/vostrandimeko, built here in Release when missing. The machines
# are shared and noisy: compare figures of one run only. Run on demand; nothing here is a test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$root/build-release/bin/vostrandimeko}

bench_root=$root
. "$root/bench/release-program.sh"
ensure_release_program "$program"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 "$root/scripts/make-encrypted-fixture.py" --agile --spins 1000 --stated-spins 10000000 \
  "$root/tests/data/app/damaged/whole.docx" "$work/rounds.docx"
PYTHONPATH="$root/bench" python3 -c 'import sys; from long_docx import long_docx; long_docx(sys.argv[1], int(sys.argv[2]))' \
  "$work/long.docx" "${MEGABYTES:-40}"
python3 "$root/scripts/make-encrypted-fixture.py" --agile "$work/long.docx" "$work/protected-long.docx"
rm "$work/long.docx"

PYTHONPATH="$root/bench" python3 - "$program" "$work" "${TRIES:-20}" "${SECONDS_BEFORE:-1}" "${KILLS:-10}" <<'PY'
import os, shutil, signal, statistics, subprocess, sys, time
from signal_ready import catches_sigterm

program, work, tries, before, kills = sys.argv[1], sys.argv[2], int(sys.argv[3]), float(sys.argv[4]), int(sys.argv[5])


def fresh_run(name, source):
    """A folder of its own holding a copy of the input, and a home of its own."""
    run = os.path.join(work, "run")
    shutil.rmtree(run, ignore_errors=True)
    os.makedirs(os.path.join(run, "home"))
    shutil.copy(os.path.join(work, source), os.path.join(run, name))
    env = dict(os.environ, HOME=os.path.join(run, "home"), XDG_CACHE_HOME=os.path.join(run, "home", ".cache"),
               XDG_CONFIG_HOME=os.path.join(run, "home", ".config"))
    return run, env


def hear_sigint():
    """SIGINT back to its default in the program: a bench started in the background (nohup, `&` in a
    script) passes SIGINT on ignored, and the program keeps a signal ignored that it was given ignored."""
    signal.signal(signal.SIGINT, signal.SIG_DFL)


def start(run, env, name):
    return subprocess.Popen([program, name], cwd=run, env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True, preexec_fn=hear_sigint)


def left_files(run, name):
    """The files a run left: in its home's cache (the temporary-files folder) and beside its input."""
    left = []
    for folder, _, files in os.walk(os.path.join(run, "home")):
        left += [os.path.relpath(os.path.join(folder, f), run) for f in files]
    left += [f for f in os.listdir(run) if f not in (name, "home")]
    return left


# 1. The hashing, whole and stopped.
run, env = fresh_run("rounds.docx", "rounds.docx")
began = time.monotonic()
whole = start(run, env, "rounds.docx")
_, errors = whole.communicate()
print(f"10,000,000 rounds, no signal: {time.monotonic() - began:.2f} s, status {whole.returncode}")
told = [line for line in errors.splitlines() if line.startswith("Could not")]
print("   " + (told[0] if told else "(no message)"))

stops = []
for attempt in range(tries):
    run, env = fresh_run("rounds.docx", "rounds.docx")
    process = start(run, env, "rounds.docx")
    began = time.monotonic()
    while not catches_sigterm(process.pid) and time.monotonic() - began < 5:
        time.sleep(0.005)
    time.sleep(max(0.0, before - (time.monotonic() - began)))
    process.send_signal(signal.SIGINT)
    signalled = time.monotonic()
    _, errors = process.communicate()
    stop = time.monotonic() - signalled
    stops.append(stop)
    left = left_files(run, "rounds.docx")
    print(f"try {attempt + 1:2d}: SIGINT {signalled - began:.2f} s after the start, ended {stop * 1000:6.1f} ms later, "
          f"status {process.returncode}, left {left or 'nothing'}")
print(f"stop after SIGINT: median {statistics.median(stops) * 1000:.1f} ms, slowest {max(stops) * 1000:.1f} ms "
      f"({tries} tries)")


# 2. SIGKILL while the decrypted package is held.
def holds_unnamed_file(pid, cache):
    """Whether the process has a file of its temporary-files folder open that no name reaches."""
    try:
        for fd in os.listdir(f"/proc/{pid}/fd"):
            target = os.readlink(f"/proc/{pid}/fd/{fd}")
            if target.startswith(cache) and target.endswith("(deleted)"):
                return True
    except OSError:
        pass
    return False


run, env = fresh_run("protected-long.docx", "protected-long.docx")
began = time.monotonic()
whole = start(run, env, "protected-long.docx")
whole.communicate()
full = time.monotonic() - began
print(f"\nprotected .docx of {os.path.getsize(os.path.join(work, 'protected-long.docx')) / 1e6:.1f} MB, no signal: "
      f"{full:.2f} s, status {whole.returncode}")
for attempt in range(kills):
    run, env = fresh_run("protected-long.docx", "protected-long.docx")
    cache = os.path.join(run, "home", ".cache")
    process = start(run, env, "protected-long.docx")
    began = time.monotonic()
    while not holds_unnamed_file(process.pid, cache) and process.poll() is None:
        time.sleep(0.002)
    seen = time.monotonic() - began
    # The kills spread over the time the decrypted package is held: while it is written, and while the
    # package's importer reads it.
    time.sleep(max(0.0, (full - seen) * 0.9 * attempt / kills))
    held = holds_unnamed_file(process.pid, cache)
    killed = time.monotonic() - began
    process.kill()
    process.communicate()
    left = left_files(run, "protected-long.docx")
    print(f"kill {attempt + 1:2d}: {killed:.2f} s after the start (decrypted package held: "
          f"{'yes' if held else 'no'}), status {process.returncode}, left {left or 'nothing'}")
PY
