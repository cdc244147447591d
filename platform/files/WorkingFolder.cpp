/*
 * Asks the system for the current folder and makes relative paths absolute by joining text.
 */
#include "platform/files/WorkingFolder.h"

#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "platform/files/TrailingSeparators.h"

namespace platform {

std::string workingFolder() {
    // Given a null buffer, getcwd allocates the result with malloc, so it is released with free.
    const std::unique_ptr<char, decltype(&std::free)> path(getcwd(nullptr, 0), &std::free);
    if (path == nullptr) return {};
    return withTrailingSeparator(path.get());
}

bool startsAtRoot(std::string_view path) {
    return !path.empty() && path.front() == '/';
}

std::string absolutePath(std::string_view path, std::string_view folder) {
    std::string whole;
    if (!startsAtRoot(path)) whole = folder;
    whole += path;
    return whole;
}

}  // namespace platform
