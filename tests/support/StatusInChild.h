#pragma once
// Checks that change the process itself (its limits, its standard streams) run in a child of their own,
// so the test program goes on unchanged.
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

// Runs the body in a child; answers the child's exit status, 0 when every check held (each check gives
// its own status, so a failure tells which), or -1 when the child could not run or did not exit.
inline int statusInChild(int (*body)()) {
    const pid_t child = fork();
    if (child == 0) _exit(body());
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

}  // namespace testsupport
