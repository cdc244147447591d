# Sourced by the set-up scripts: each phase says what it does before it starts and how long it took when
# it ends, so that a newcomer waiting on a fresh machine sees where the minutes go.
#   phase NAME "what it does" COMMAND ARGS...   runs the command as one phase
#   phases_done                                 prints the total time of the script
phases_started=$SECONDS

phase_duration() {
  local seconds=$1
  if [ "$seconds" -ge 60 ]; then
    printf '%d min %d s' $((seconds / 60)) $((seconds % 60))
  else
    printf '%d s' "$seconds"
  fi
}

# The processor time, in whole seconds, that the ended children of the shell whose process id is given have
# used (its cutime and cstime: user and system). A command substitution runs in a subshell, so the caller
# names itself with $BASHPID taken beforehand. A phase's share of it says whether the phase is bound by the
# cores or waits.
children_cpu_seconds() {
  local pid=$1
  awk -v hz="$(getconf CLK_TCK)" '{ sub(/^.*\) /, ""); printf "%d\n", ($14 + $15) / hz }' "/proc/$pid/stat"
}

phase() {
  local name=$1 what=$2
  shift 2
  local started=$SECONDS status=0 shell=$BASHPID cpu_before
  cpu_before=$(children_cpu_seconds "$shell")
  echo "$name: $what ..." >&2
  "$@" || status=$?
  local cpu=$(( $(children_cpu_seconds "$shell") - cpu_before ))
  if [ "$status" -eq 0 ]; then
    echo "$name: $what took $(phase_duration $((SECONDS - started))) (processor time $(phase_duration "$cpu"))." >&2
  else
    echo "$name: $what failed after $(phase_duration $((SECONDS - started))) (status $status)." >&2
  fi
  return "$status"
}

phases_done() {
  local name=$1
  echo "$name: done in $(phase_duration $((SECONDS - phases_started)))." >&2
}

# A phase beside the ones that follow, for a build that can use the cores another phase's tests leave idle:
#   phase_beside NAME "what it does" LOG COMMAND ARGS...   starts the command at the lowest priority (the
#                                                          phases in front keep their cores), its output in LOG
#   phase_await NAME "what it does" LOG                    waits for it; on failure prints the end of LOG
# One such phase at a time. Its time runs from its start; the wait says how long the script waited for it.
phase_beside_pid=
phase_beside() {
  local name=$1 what=$2 log=$3
  shift 3
  echo "$name: $what, beside the phases that follow (its output: $log) ..." >&2
  # A session of its own, so that an ending script can end the whole phase. Where the kernel groups each
  # session's processes for the scheduler (autogroup), a niceness counts only inside its own group and
  # the groups share the cores alike: the new session's group itself is made the least favoured, or the
  # phase would take half the cores from the tests in front.
  setsid bash -c '[ -w /proc/self/autogroup ] && echo 19 >/proc/self/autogroup 2>/dev/null
    started=$SECONDS; status=0; nice -n 19 "$@" || status=$?
    cpu=$(awk -v hz="$(getconf CLK_TCK)" "{ sub(/^.*\\) /, \"\"); printf \"%d\", (\$14 + \$15) / hz }" /proc/$$/stat)
    echo "$status $((SECONDS - started)) $cpu" >"$0.status"; exit "$status"' \
    "$log" "$@" >"$log" 2>&1 &
  phase_beside_pid=$!
  trap 'phase_beside_end' EXIT
}

phase_beside_end() {
  if [ -n "$phase_beside_pid" ] && kill -0 "$phase_beside_pid" 2>/dev/null; then
    kill -- "-$phase_beside_pid" 2>/dev/null || true
  fi
}

phase_await() {
  local name=$1 what=$2 log=$3 waited=$SECONDS status=0 took cpu
  wait "$phase_beside_pid" || status=$?
  phase_beside_pid=
  took=$(cut -d' ' -f2 "$log.status" 2>/dev/null || echo 0)
  cpu=$(cut -d' ' -f3 "$log.status" 2>/dev/null || echo 0)
  if [ "$status" -eq 0 ]; then
    echo "$name: $what took $(phase_duration "$took") (processor time $(phase_duration "$cpu"); waited for:" \
      "$(phase_duration $((SECONDS - waited))))." >&2
  else
    echo "$name: $what failed after $(phase_duration "$took") (status $status); the end of $log:" >&2
    tail -n 40 "$log" >&2
  fi
  return "$status"
}
