#include "app/OutputNameLength.h"

#include <unistd.h>

#include <algorithm>

#include "foundation/files/FileNameFit.h"
#include "foundation/text/ShownFileName.h"

namespace {

// The longest name the folder's file system takes, in bytes, at most the program's own limit.
std::size_t longestNameIn(const std::string& folder) {
    const long answered = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    const auto most = static_cast<std::size_t>(kMaxFileNameBytes);
    return answered > 0 ? std::min(static_cast<std::size_t>(answered), most) : most;
}

}  // namespace

std::string longOutputNameProblem(const std::string& typed, const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
    const std::size_t nameBytes = slash == std::string::npos ? path.size() : path.size() - slash - 1;
    const std::size_t longest = longestNameIn(folder);
    if (nameBytes <= longest) return {};
    return "--output '" + shownPathBytes(typed) + "' names a file whose name is " + std::to_string(nameBytes) +
           " bytes long, more than the " + std::to_string(longest) +
           " bytes a file's name may have in its folder; it is not shortened, since a file of another name "
           "is not the one asked for: give a shorter name";
}
