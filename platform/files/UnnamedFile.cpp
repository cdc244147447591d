#include "platform/files/UnnamedFile.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/FileSystem.h"

namespace platform {

int openUnnamedFile(const std::string& folder) {
    if (const int refused = refusedCreationIn(folder)) {
        errno = refused;
        return -1;
    }
    const int descriptor = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (descriptor >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return descriptor;
    std::string name = folder + ".Vostrandimeko unnamed XXXXXX";
    const int named = ::mkostemp(name.data(), O_CLOEXEC);
    if (named >= 0) ::unlink(name.c_str());
    return named;
}

std::string pathOfOpenFile(int descriptor, bool forChildren) {
    const std::string process = forChildren ? std::to_string(::getpid()) : std::string("self");
    return "/proc/" + process + "/fd/" + std::to_string(descriptor);
}

}  // namespace platform
