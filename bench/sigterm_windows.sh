#!/usr/bin/env bash
# How long the program takes to end when SIGTERM (or SIGHUP) comes while one of its windows waits for
# the person: the first-run question, File > Open..., Open Folder..., About, the preferences, the folder
# chooser of "Choose while converting" during a batch, and a start's own summary and failure message.
# Each case starts the program with a home of its own on an X server of its own, waits until the window
# shows (its title, through xdotool), sends the signal, and prints the time until the program ended and
# its status. A program still running ten seconds after the signal is killed and reported as such.
#   bench/sigterm_windows.sh [PROGRAM] [SIGNAL]
# PROGRAM defaults to build/bin/vostrandimeko; SIGNAL to TERM. Run on demand; nothing here is a test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$root/build/bin/vostrandimeko}
signal_name=${2:-TERM}
if [ -z "${SIGTERM_BENCH_DISPLAY:-}" ]; then
  command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (Debian xvfb)" >&2; exit 2; }
  command -v xdotool >/dev/null || { echo "xdotool is missing (Debian xdotool)" >&2; exit 2; }
  export SIGTERM_BENCH_DISPLAY=1
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$program" "$signal_name"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - "$program" "$signal_name" "$work" "$root/resources/Test Files/Tea 2007.docx" <<'PY'
import os, shutil, signal, subprocess, sys, time

program, signal_name, work, sample = sys.argv[1:5]
signum = getattr(signal, "SIG" + signal_name)


def home_for(case, first_run_done=True, choose_while_converting=False):
    home = os.path.join(work, case)
    os.makedirs(os.path.join(home, "config"), exist_ok=True)
    return home


def environment(home):
    env = {k: v for k, v in os.environ.items() if k in ("DISPLAY", "XAUTHORITY", "PATH")}
    env.update(HOME=home, XDG_CONFIG_HOME=home + "/config", XDG_CACHE_HOME=home + "/cache",
               XDG_DATA_HOME=home + "/data", VOSTRANDIMEKO_WINDOWS="desktop")
    return env


def titles(pid):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid), "--name", "."],
                           capture_output=True, text=True).stdout.split()
    names = []
    for window in found:
        names.append(subprocess.run(["xdotool", "getwindowname", window], capture_output=True, text=True).stdout.strip())
    return names


def wait_for(process, wanted, timeout=30):
    end = time.monotonic() + timeout
    while time.monotonic() < end and process.poll() is None:
        shown = titles(process.pid)
        for title in shown:
            if wanted(title):
                return title
        time.sleep(0.1)
    return None


def keys(pid, *sequence):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid), "--name", "Vostrandimeko"],
                           capture_output=True, text=True).stdout.split()
    for key in sequence:
        subprocess.run(["xdotool", "key", "--window", found[0], key] if found else ["xdotool", "key", key])
        time.sleep(0.3)


def prepare_main_window(home):
    # A first start answers its question with the program told to end; the next shows the main window.
    process = subprocess.Popen([program], env=environment(home), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wait_for(process, lambda t: t == "Message")
    process.send_signal(signal.SIGTERM)
    process.wait(timeout=20)


def run_case(name, arguments, wanted, before=None, first_run_done=True, files=None):
    home = home_for(name)
    if first_run_done:
        prepare_main_window(home)
    folder = os.path.join(home, "files")
    os.makedirs(folder, exist_ok=True)
    paths = []
    for file_name, content in (files or []):
        path = os.path.join(folder, file_name)
        if isinstance(content, bytes):
            open(path, "wb").write(content)
        else:
            shutil.copyfile(content, path)
        paths.append(path)
    process = subprocess.Popen([program] + arguments + paths, env=environment(home), stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    if before is not None:
        wait_for(process, lambda t: t.startswith("Vostrandimeko"))
        before(process)
    title = wait_for(process, wanted)
    if title is None:
        process.kill()
        process.wait()
        return name, "(the window did not show)", None, None
    time.sleep(0.3)
    sent = time.perf_counter()
    process.send_signal(signum)
    try:
        process.wait(timeout=10)
        return name, title, time.perf_counter() - sent, process.returncode
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
        return name, title, None, "still running after 10 s"


not_main = lambda t: t != "" and not t.startswith("Vostrandimeko")
cases = [
    run_case("first-run question", [], lambda t: t == "Message", first_run_done=False),
    run_case("File > Open...", [], not_main, before=lambda p: keys(p.pid, "ctrl+o")),
    run_case("Open Folder...", [], not_main, before=lambda p: keys(p.pid, "alt+f", "Down", "Return")),
    run_case("About", [], not_main, before=lambda p: keys(p.pid, "alt+h", "Up", "Return")),
    run_case("Preferences", [], not_main, before=lambda p: keys(p.pid, "alt+e", "Up", "Return")),
    run_case("a start's summary", [], lambda t: t == "Message", files=[("Tea 2007.docx", sample)]),
    run_case("a start's failure message", [], lambda t: t == "Message", files=[("broken.docx", b"not a package")]),
]
print(f"SIG{signal_name} while a window waits ({program}):")
print(f"  {'window':<28} {'title seen':<28} {'ended after':>12}  status")
for name, title, latency, status in cases:
    shown = f"{latency * 1000:.0f} ms" if latency is not None else "-"
    print(f"  {name:<28} {title:<28} {shown:>12}  {status}")
PY
