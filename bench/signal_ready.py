"""Whether a program started by a bench has its SIGTERM handler yet."""
import signal


def catches_sigterm(pid):
    """Whether the program has its SIGTERM handler yet: a signal before it (the program still being loaded,
    on a busy machine) takes the default action, which no poll of the program can change."""
    try:
        with open(f"/proc/{pid}/status") as status:
            caught = next(line for line in status if line.startswith("SigCgt:"))
        return int(caught.split()[1], 16) >> (signal.SIGTERM - 1) & 1 == 1
    except (OSError, StopIteration):
        return False
