#!/usr/bin/env bash
# Compiles every source file of the tree on its own, so that a file which reads a declaration only through
# the file compiled before it fails here rather than on the day a new file shifts the unity batches:
#   scripts/check-file-by-file.sh [BUILD-FOLDER]
# The ordinary build compiles a target's files eight to a compiler run, and its test programs read
# GoogleTest and a few standard headers from a precompiled header; either hides a missing #include.
# This check configures a build folder of its own (build-by-file unless given) without batches and without
# precompiled headers, and runs the compiler's syntax check (-fsyntax-only: the whole front end, templates
# instantiated, no code made) on each of the sources compile_commands.json lists, JOBS at a time
# (default: the number of cores). Generated sources in the build folder are left out. It prints every
# failing file with the compiler's messages, the time it took, and ends with status 1 when any file failed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-by-file}
jobs=${JOBS:-$(nproc)}
start=$(date +%s)

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVOSTRANDIMEKO_TESTS=ON \
  -DVOSTRANDIMEKO_BENCH=ON -DVOSTRANDIMEKO_UNITY=OFF -DVOSTRANDIMEKO_CCACHE=OFF \
  -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON >/dev/null
# The one header the build makes, which sources include (resources/UIStringIds.h).
cmake --build "$build" --target vdk_ui_string_ids >/dev/null

status=0
python3 - "$root" "$build/compile_commands.json" "$jobs" <<'PY' || status=1
import concurrent.futures, json, os, shlex, subprocess, sys

root, commands_file, jobs = sys.argv[1], sys.argv[2], int(sys.argv[3])
root = os.path.realpath(root)
build = os.path.realpath(os.path.dirname(commands_file))

def syntax_check(entry):
    """The entry's own compile command, with the object file output replaced by the syntax check."""
    words = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    kept, skip = [], False
    for word in words:
        if skip:
            skip = False
        elif word in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
        elif word in ("-c", "-MD", "-MMD"):
            pass
        else:
            kept.append(word)
    return kept[:1] + ["-fsyntax-only"] + kept[1:]

with open(commands_file) as f:
    entries = json.load(f)
checks = {}
for entry in entries:
    source = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
    if source.startswith(root + os.sep) and not source.startswith(build + os.sep):
        checks[source] = (entry["directory"], syntax_check(entry))

def run(item):
    source, (directory, command) = item
    done = subprocess.run(command, cwd=directory, capture_output=True, text=True)
    return source, done.returncode, done.stdout + done.stderr

failed = []
with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
    for source, code, output in pool.map(run, sorted(checks.items())):
        if code != 0:
            failed.append(source)
            print(f"--- {os.path.relpath(source, root)}\n{output}", flush=True)
print(f"{len(checks)} files checked, {len(failed)} failed")
for source in failed:
    print(f"failed: {os.path.relpath(source, root)}")
sys.exit(1 if failed else 0)
PY
echo "check-file-by-file: $(( $(date +%s) - start )) s with $jobs jobs"
exit $status
