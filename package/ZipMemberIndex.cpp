#include "package/ZipMemberIndex.h"

#include <cstring>
#include <new>

namespace {

// The library's limit on a name it compares (its own UNZ_MAXFILENAMEINZIP, not in its header): it reads an
// entry's name cut to this many bytes, and refuses a name looked for that is as long, so an entry whose
// name is longer is never found.
constexpr std::size_t kComparedName = 256;

}  // namespace

void ZipMemberIndex::build(unzFile archive) {
    built = true;
    try {
        if (unzGoToFirstFile(archive) != UNZ_OK) return;
        char name[kComparedName + 1];
        for (;;) {
            name[kComparedName] = '\0';
            if (unzGetCurrentFileInfo64(archive, nullptr, name, kComparedName, nullptr, 0, nullptr, 0) != UNZ_OK) return;
            unz64_file_pos position;
            if (unzGetFilePos64(archive, &position) != UNZ_OK) return;
            positions.emplace(std::string(name), position);
            const int next = unzGoToNextFile(archive);
            if (next == UNZ_END_OF_LIST_OF_FILE) break;
            if (next != UNZ_OK) return;
        }
        whole = true;
    } catch (const std::bad_alloc&) {
        positions.clear();
        whole = false;
    }
}

ZipMemberIndex::Lookup ZipMemberIndex::locate(unzFile archive, const char* memberName) {
    // The library refuses a name as long as its buffer: that answer stays the library's.
    if (memberName == nullptr || std::strlen(memberName) >= kComparedName) return Lookup::unknown;
    if (!built) build(archive);
    const auto found = positions.find(memberName);
    if (found == positions.end()) return whole ? Lookup::missing : Lookup::unknown;
    unz64_file_pos position = found->second;
    return unzGoToFilePos64(archive, &position) == UNZ_OK ? Lookup::found : Lookup::unknown;
}
