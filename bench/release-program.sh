# Sourced by the benchmark scripts: the program they time, built in Release when missing, and GNU time.
# bench_root must name the repository's root.

# Installs the Debian packages named (the tools a benchmark times us against), through sudo when not root.
install_debian_packages() {
  local sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd=sudo
  $sudo_cmd apt-get update -qq && $sudo_cmd apt-get install -y -qq "$@" >/dev/null
}

# Installs the package when the command it brings is missing.
ensure_command() {
  command -v "$1" >/dev/null || install_debian_packages "$2"
}

# Installs GNU time from Debian when missing.
ensure_gnu_time() {
  [ -x /usr/bin/time ] || install_debian_packages time
}

# Splits the arguments [PROGRAM [OTHER-PROGRAM]] [-- NAME...] of a benchmark that compares programs into the
# arrays programs (build-release/bin/vostrandimeko unless given) and names, and builds each program
# that is missing, with GNU time.
read_programs_and_names() {
  programs=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do programs+=("$1"); shift; done
  [ $# -gt 0 ] && shift
  names=("$@")
  [ ${#programs[@]} -eq 0 ] && programs=("$bench_root/build-release/bin/vostrandimeko")
  ensure_gnu_time
  local program
  for program in "${programs[@]}"; do ensure_release_program "$program"; done
}

# Builds the program into build-release/ when the path given is not an executable.
ensure_release_program() {
  [ -x "$1" ] && return
  cmake -S "$bench_root" -B "$bench_root/build-release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVOSTRANDIMEKO_TESTS=OFF \
    -DVOSTRANDIMEKO_BENCH=OFF >/dev/null
  cmake --build "$bench_root/build-release" --target vostrandimeko >/dev/null
}

# Builds the program and its desktop module into build-release/ when either is missing beside the path.
ensure_desktop_program() {
  [ -x "$1" ] && [ -e "$(dirname "$1")/vostrandimeko-desktop.so" ] && return
  cmake -S "$bench_root" -B "$bench_root/build-release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVOSTRANDIMEKO_TESTS=OFF \
    -DVOSTRANDIMEKO_BENCH=OFF >/dev/null
  cmake --build "$bench_root/build-release" --target vostrandimeko vostrandimeko-desktop >/dev/null
}

# For a script that times the desktop program: unless its marker variable is set, builds the program when
# missing and runs the script again on an X server of its own (xvfb-run), started once, so the server's
# start-up is not counted. Usage: on_own_display MARKER PROGRAM "$0" ARGS...
on_own_display() {
  local marker=$1 program=$2
  shift 2
  [ -n "${!marker:-}" ] && return
  command -v xvfb-run >/dev/null || { echo "$(basename "$1"): xvfb-run is missing (Debian xvfb)" >&2; exit 2; }
  ensure_desktop_program "$program"
  export "$marker=1"
  # -noreset: a server that started afresh each time its last client left would refuse a program that
  # connects in that moment.
  exec xvfb-run -a -s "-screen 0 1024x768x24 -noreset" "$@"
}
