#include "platform/files/HeldFolders.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <map>
#include <mutex>
#include <vector>

#include "platform/files/ReachedParent.h"
#include "platform/files/TrailingSeparators.h"
#include "platform/process/SystemError.h"
#include "platform/process/WorkerDescriptors.h"

namespace platform {

namespace {

constexpr std::string_view kHeldPrefix = "/proc/self/fd/";
constexpr int kFolderHandleFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;

struct HeldFolderEntry {
    int descriptor;
    std::string told;  // the path it stands for, without a trailing '/'
};

// Scopes are opened and closed by the threads that run batches; the table is one for the process, so
// that a path is told whole wherever it is told.
struct HeldTable {
    std::mutex lock;
    std::vector<const HeldFolderScope*> scopes;
    std::map<const HeldFolderScope*, std::vector<HeldFolderEntry>> folders;
    std::map<int, std::string> toldByDescriptor;
};

HeldTable& table() {
    static HeldTable* held = new HeldTable;  // left for the process's end: scopes may close late
    return *held;
}

std::string heldText(int descriptor) {
    return std::string(kHeldPrefix) + std::to_string(descriptor) + "/";
}

// The descriptor a held text at the start of `path` names, and where the rest of the path begins.
bool splitHeldText(std::string_view path, int& descriptor, std::size_t& rest) {
    if (!path.starts_with(kHeldPrefix)) return false;
    const char* first = path.data() + kHeldPrefix.size();
    const char* last = path.data() + path.size();
    const auto [end, error] = std::from_chars(first, last, descriptor);
    if (error != std::errc() || end == first || (end != last && *end != '/')) return false;
    rest = static_cast<std::size_t>(end - path.data());
    return true;
}

// A folder deeper than the system takes in one path is reached through its parent's handle.
int openFolderHandleOnce(const std::string& path) {
    const ReachedParent parent(path);
    if (parent.error() != 0) {
        errno = parent.error();
        return -1;
    }
    return openat(parent.folder(), parent.name(), kFolderHandleFlags);
}

// A walk of a wide tree may hold more folders than the usual soft limit on open files (1,024) allows:
// the limit is raised to the hard one the first time it is met.
int openFolderHandle(const std::string& path) {
    const int descriptor = openFolderHandleOnce(path);
    if (descriptor >= 0 || errno != EMFILE) return descriptor;
    raisedOpenFileLimit();
    return openFolderHandleOnce(path);
}

}  // namespace

HeldFolderScope::HeldFolderScope() {
    HeldTable& held = table();
    const std::lock_guard guard(held.lock);
    held.scopes.push_back(this);
}

HeldFolderScope::~HeldFolderScope() {
    HeldTable& held = table();
    const std::lock_guard guard(held.lock);
    std::erase(held.scopes, this);
    const auto mine = held.folders.find(this);
    if (mine == held.folders.end()) return;
    for (const HeldFolderEntry& folder : mine->second) {
        held.toldByDescriptor.erase(folder.descriptor);
        close(folder.descriptor);
    }
    held.folders.erase(mine);
}

std::int16_t holdFolder(std::string_view path, std::string& text) {
    return holdFolderToldAs(path, path, text);
}

std::int16_t holdFolderToldAs(std::string_view path, std::string_view toldAs, std::string& text) {
    const std::string told = withoutTrailingSeparators(toldPathBytes(toldAs));
    HeldTable& held = table();
    {
        const std::lock_guard guard(held.lock);
        if (held.scopes.empty()) return error::kNameTooLong;
        for (const HeldFolderEntry& folder : held.folders[held.scopes.back()]) {
            if (folder.told != told) continue;
            text = heldText(folder.descriptor);
            return 0;
        }
    }
    const int descriptor = openFolderHandle(std::string(path));
    if (descriptor < 0) return errorFromErrno(errno);
    const std::lock_guard guard(held.lock);
    if (held.scopes.empty()) {
        close(descriptor);
        return error::kNameTooLong;
    }
    held.folders[held.scopes.back()].push_back({descriptor, told});
    held.toldByDescriptor[descriptor] = told;
    text = heldText(descriptor);
    return 0;
}

std::string toldPathBytes(std::string_view path) {
    int descriptor = -1;
    std::size_t rest = 0;
    if (!splitHeldText(path, descriptor, rest)) return std::string(path);
    HeldTable& held = table();
    const std::lock_guard guard(held.lock);
    const auto found = held.toldByDescriptor.find(descriptor);
    if (found == held.toldByDescriptor.end()) return std::string(path);
    std::string told = found->second;
    // The root is held as "/"; any other folder's text gains its separator back.
    std::string_view after = path.substr(rest);
    if (told == "/" && after.starts_with('/')) after.remove_prefix(1);
    told += after;
    return told;
}

std::size_t heldFolderCount() {
    HeldTable& held = table();
    const std::lock_guard guard(held.lock);
    return held.toldByDescriptor.size();
}

}  // namespace platform
