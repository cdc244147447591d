#include "platform/process/Terminal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

bool isTerminal(std::FILE* stream) {
    return stream != nullptr && isatty(fileno(stream)) == 1;
}

bool takeClosedStandardDescriptors() {
    for (int descriptor = 0; descriptor <= 2; ++descriptor) {
        if (fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) continue;
        // The lowest free descriptor is the closed one: those below it are open already.
        const int opened = open("/dev/null", O_RDWR);
        if (opened == descriptor) continue;
        if (opened >= 0) close(opened);
        return false;
    }
    return true;
}

}  // namespace platform
