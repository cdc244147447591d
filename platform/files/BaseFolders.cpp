#include "platform/files/BaseFolders.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string_view>
#include <utility>

#include "platform/files/ReachedParent.h"
#include "platform/files/UniqueName.h"

namespace platform {
namespace {

// A password database entry's text rarely needs more than a few hundred bytes; the buffer grows up to
// this on ERANGE, and a larger entry is treated as missing.
constexpr std::size_t kPasswordEntryMaximumBytes = 1u << 20;

bool isAbsolutePath(std::string_view path) {
    return !path.empty() && path.front() == kPathSeparator;
}

// Every folder answered ends with the separator, so that callers can append a name to it.
std::string asFolder(std::string path) {
    if (path.empty() || path.back() != kPathSeparator) path += kPathSeparator;
    return path;
}

// The variable's value when it is an absolute path; empty when it is unset or anything else.
std::string absoluteVariable(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && isAbsolutePath(value) ? std::string(value) : std::string();
}

// The home folder of the real user in the password database; empty when there is no entry.
std::string passwordDatabaseHome() {
    const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    const bool usable = suggested > 0 && static_cast<unsigned long>(suggested) <= kPasswordEntryMaximumBytes;
    std::string buffer(usable ? static_cast<std::size_t>(suggested) : 4096u, '\0');
    while (true) {
        passwd entry{};
        passwd* found = nullptr;
        const int failure = ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found);
        if (failure == ERANGE && buffer.size() < kPasswordEntryMaximumBytes) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (failure != 0 || found == nullptr || found->pw_dir == nullptr) return {};
        return found->pw_dir;
    }
}

bool isPrivateFolderOfThisUser(const std::string& folder) {
    const ReachedParent at(folder);
    struct stat status {};
    return at.error() == 0 && ::fstatat(at.folder(), at.name(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISDIR(status.st_mode) && status.st_uid == ::getuid() &&
           (status.st_mode & 077) == 0;
}

// The home of a user the system gives none: a private folder, told once, since preferences will not be
// found again where the user looks for them.
std::string homelessFolder() {
    static std::once_flag told;
    static std::string folder;
    std::call_once(told, [] {
        folder = privateUserFolder("/tmp/");
        if (folder.empty()) {
            std::fputs("vostrandimeko: HOME is not an absolute path, the password database names no home for this user, "
                       "and no private folder could be made in /tmp: set HOME to a folder this user can write.\n",
                       stderr);
            folder = "/nonexistent/";  // writes there fail, and are told, rather than land in the working folder
            return;
        }
        std::fprintf(stderr,
                     "vostrandimeko: HOME is not an absolute path and the password database names no home for this user: "
                     "preferences and temporary files go to '%s', which only this user can enter.\n",
                     folder.c_str());
    });
    return folder;
}

std::string userBaseFolder(const char* variable, const char* fallbackBelowHome) {
    const std::string set = absoluteVariable(variable);
    return asFolder(set.empty() ? homeFolder() + fallbackBelowHome : set);
}

// The absolute entries of a ':'-separated list; the others are passed over, as a relative folder would
// depend on where the program was started.
std::vector<std::string> absoluteFolders(std::string_view list) {
    std::vector<std::string> folders;
    while (!list.empty()) {
        const std::size_t colon = list.find(':');
        const std::string_view folder = list.substr(0, colon);
        if (isAbsolutePath(folder)) folders.push_back(asFolder(std::string(folder)));
        list.remove_prefix(colon == std::string_view::npos ? list.size() : colon + 1);
    }
    return folders;
}

std::vector<std::string> systemBaseFolders(const char* variable, std::string_view fallback) {
    const char* value = std::getenv(variable);
    std::vector<std::string> folders = absoluteFolders(value != nullptr ? value : "");
    return folders.empty() ? absoluteFolders(fallback) : folders;
}

}  // namespace

std::string homeFolder() {
    if (std::string home = absoluteVariable("HOME"); !home.empty()) return asFolder(std::move(home));
    if (std::string home = passwordDatabaseHome(); isAbsolutePath(home)) return asFolder(std::move(home));
    return homelessFolder();
}

std::string privateUserFolder(const std::string& parent) {
    const std::string owned = parent + "vostrandimeko-" + std::to_string(::getuid());
    const ReachedParent at(owned);
    if (at.error() == 0 && (::mkdirat(at.folder(), at.name(), 0700) == 0 || errno == EEXIST)) {
        if (isPrivateFolderOfThisUser(owned)) return asFolder(owned);
    }
    // Someone else's entry, a link or a folder others can enter stands at that name: never use it, and
    // never remove it; a folder of this run's own is made beside it instead.
    std::string fresh = owned + "-XXXXXX";
    if (makeUniqueFolder(fresh) != 0) return {};
    return asFolder(std::move(fresh));
}

std::string userConfigFolder() {
    return userBaseFolder("XDG_CONFIG_HOME", ".config");
}

std::string userDataFolder() {
    return userBaseFolder("XDG_DATA_HOME", ".local/share");
}

std::string userCacheFolder() {
    return userBaseFolder("XDG_CACHE_HOME", ".cache");
}

std::string userRuntimeFolder() {
    std::string set = absoluteVariable("XDG_RUNTIME_DIR");
    return set.empty() ? set : asFolder(std::move(set));
}

std::vector<std::string> systemConfigFolders() {
    return systemBaseFolders("XDG_CONFIG_DIRS", "/etc/xdg");
}

std::vector<std::string> systemDataFolders() {
    return systemBaseFolders("XDG_DATA_DIRS", "/usr/local/share:/usr/share");
}

}  // namespace platform
