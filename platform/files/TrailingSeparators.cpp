#include "platform/files/TrailingSeparators.h"

namespace platform {
namespace {

// How long the path is without its trailing separators, never shorter than one unit.
template <typename Text>
std::size_t trimmedLength(const Text& path) {
    std::size_t length = path.size();
    while (length > 1 && path[length - 1] == '/') --length;
    return length;
}

}  // namespace

std::string_view withoutTrailingSeparators(std::string_view path) {
    return path.substr(0, trimmedLength(path));
}

std::string withoutTrailingSeparators(std::string path) {
    path.resize(trimmedLength(path));
    return path;
}

std::u16string withoutTrailingSeparators(std::u16string path) {
    path.resize(trimmedLength(path));
    return path;
}

std::string withTrailingSeparator(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

}  // namespace platform
