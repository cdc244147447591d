#include "platform/process/Terminal.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace platform {

bool isTerminal(std::FILE* stream) {
    return stream != nullptr && isatty(fileno(stream)) == 1;
}

int terminalColumns(std::FILE* stream) {
    constexpr int kUsualColumns = 80;
    winsize size{};
    if (stream != nullptr && ioctl(fileno(stream), TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    const char* columns = std::getenv("COLUMNS");
    if (columns != nullptr) {
        char* end = nullptr;
        const long value = std::strtol(columns, &end, 10);
        if (end != columns && *end == '\0' && value > 0 && value < 10000) return static_cast<int>(value);
    }
    return kUsualColumns;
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
