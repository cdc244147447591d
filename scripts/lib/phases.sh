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

phase() {
  local name=$1 what=$2
  shift 2
  local started=$SECONDS status=0
  echo "$name: $what ..." >&2
  "$@" || status=$?
  if [ "$status" -eq 0 ]; then
    echo "$name: $what took $(phase_duration $((SECONDS - started)))." >&2
  else
    echo "$name: $what failed after $(phase_duration $((SECONDS - started))) (status $status)." >&2
  fi
  return "$status"
}

phases_done() {
  local name=$1
  echo "$name: done in $(phase_duration $((SECONDS - phases_started)))." >&2
}
