#include "platform/files/NativePath.h"

#include <algorithm>

#include "platform/files/FileName.h"
#include "platform/process/SystemError.h"

namespace platform {
namespace {

std::int16_t problemOfBytes(const std::string& bytes) {
    return bytes.find('\0') != std::string::npos ? error::kInvalidName : 0;
}

// Whether a relative path would leave the folder it starts in: it starts at "/", or one of its names goes
// up. "." and doubled separators stay where they are.
bool climbsOut(std::string_view names) {
    if (names.starts_with('/')) return true;
    for (std::size_t start = 0; start <= names.size();) {
        const std::size_t slash = std::min(names.find('/', start), names.size());
        if (names.substr(start, slash - start) == "..") return true;
        start = slash + 1;
    }
    return false;
}

}  // namespace

NativePath NativePath::fromWide(std::u16string_view path) {
    NativePath native;
    native.text = fileNameToBytes(path);
    native.error = problemOfBytes(native.text);
    return native;
}

NativePath NativePath::fromNarrow(std::string_view bytes) {
    NativePath native;
    native.text = bytes;
    native.error = problemOfBytes(native.text);
    return native;
}

NativePath NativePath::below(const FolderHandle& folder, std::string_view names) {
    NativePath native;
    native.text = names;
    native.folder = folder;
    if (!folder.isOpen()) native.error = error::kNotOpen;
    else if (climbsOut(names)) native.error = error::kInvalidName;
    else native.error = problemOfBytes(native.text);
    return native;
}

}  // namespace platform
