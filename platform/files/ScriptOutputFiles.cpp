#include "platform/files/ScriptOutputFiles.h"

#include <fcntl.h>
#include <poll.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <vector>

#include "platform/files/HeldItems.h"
#include "platform/files/ReachedParent.h"
#include "platform/files/UnnamedFile.h"
#include "platform/process/InterruptibleWait.h"

namespace platform {

namespace {

constexpr std::size_t kCopyBlock = 1 << 16;
constexpr std::string_view kWorkFolderStem = ".Vostrandimeko work ";

int writeAll(int descriptor, const char* bytes, std::size_t count) {
    while (count > 0) {
        const ssize_t written = ::write(descriptor, bytes, count);
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return 0;
}

}  // namespace

SpooledInput spoolStandardInput(const std::string& folder) {
    SpooledInput input;
    input.descriptor = openUnnamedFile(folder);
    if (input.descriptor < 0) {
        input.error = errno;
        return input;
    }
    // The buffer is the spool's only memory, whatever the input's size.
    std::vector<char> block(kCopyBlock);
    for (;;) {
        // An input that never ends (a pipe whose writer waits) is no reason to miss a request to end.
        if (const int stopped = waitUntilReadyOrInterrupted(STDIN_FILENO, POLLIN); stopped != 0) {
            input.error = stopped;
            break;
        }
        const ssize_t got = ::read(STDIN_FILENO, block.data(), block.size());
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            input.error = errno;
            input.unreadable = true;
            break;
        }
        input.error = writeAll(input.descriptor, block.data(), static_cast<std::size_t>(got));
        if (input.error != 0) break;
        input.bytes += static_cast<std::uint64_t>(got);
    }
    if (input.error != 0) {
        closeSpooledInput(input);
        return input;
    }
    input.path = pathOfOpenFile(input.descriptor, true);
    return input;
}

void closeSpooledInput(SpooledInput& input) {
    if (input.descriptor >= 0) ::close(input.descriptor);
    input.descriptor = -1;
}

int makeSymbolicLink(const std::string& target, const std::string& path) {
    const ReachedParent at(path);
    if (at.error() != 0) return at.error();
    return ::symlinkat(target.c_str(), at.folder(), at.name()) == 0 ? 0 : errno;
}

std::string makePrivateWorkFolder(const std::string& parent, int& error) {
    removeUnheldItems(parent, {kWorkFolderStem});
    std::string path;
    int hold = -1;
    error = makeHeldFolder(parent, kWorkFolderStem, path, hold);
    // The hold is never let go: it lasts as long as the run, whose end lets go of it however the run ends.
    // The run removes the folder itself once it is done with it.
    return error == 0 ? path : std::string();
}

int folderWritable(const std::string& path) {
    const ReachedParent at(path);
    if (at.error() != 0) return at.error();
    struct stat info {};
    if (::fstatat(at.folder(), at.name(), &info, 0) != 0) return errno;
    if (!S_ISDIR(info.st_mode)) return ENOTDIR;
    return ::faccessat(at.folder(), at.name(), W_OK | X_OK, 0) == 0 ? 0 : errno;
}

int renameWithoutReplacing(const std::string& from, const std::string& to) {
    const ReachedParent source(from);
    if (source.error() != 0) return source.error();
    const ReachedParent target(to);
    if (target.error() != 0) return target.error();
    const int renamed = ::renameat2(source.folder(), source.name(), target.folder(), target.name(), RENAME_NOREPLACE);
    return renamed == 0 ? 0 : errno;
}

}  // namespace platform
