# Sourced by the benchmark scripts: the program they time, built in Release when missing, and GNU time.
# bench_root must name the repository's root.

# Installs GNU time from Debian when missing.
ensure_gnu_time() {
  [ -x /usr/bin/time ] && return
  local sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd=sudo
  $sudo_cmd apt-get update -qq && $sudo_cmd apt-get install -y -qq time >/dev/null
}

# Builds the program into build-release/ when the path given is not an executable.
ensure_release_program() {
  [ -x "$1" ] && return
  cmake -S "$bench_root" -B "$bench_root/build-release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVOSTRANDIMEKO_TESTS=OFF \
    -DVOSTRANDIMEKO_BENCH=OFF >/dev/null
  cmake --build "$bench_root/build-release" --target vostrandimeko >/dev/null
}
