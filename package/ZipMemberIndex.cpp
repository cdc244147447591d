#include "package/ZipMemberIndex.h"

#include <algorithm>
#include <new>

#include "foundation/FailureCode.h"
#include "foundation/SourceUnits.h"
#include "foundation/StopPollCounter.h"
#include "foundation/memory/ReleaseAfterStop.h"
#include "package/PartName.h"

namespace {

// The walk reads a header and makes an index entry for each entry, some 100,000 a second: asked every
// 1024 entries, Stop is looked for about every 10 ms.
constexpr std::uint32_t kZipEntriesBetweenStopPolls = 1024;
// The most entries a directory's claim makes room for ahead: a few megabytes of index.
constexpr ZPOS64_T kZipEntriesReservedAtMost = 1 << 20;

// The whole stored name of the current entry; false when the entry cannot be read.
bool readStoredName(unzFile archive, std::string& name) {
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
    // One byte more than the name: the library ends the copy with a 0 byte only where there is room.
    name.assign(info.size_filename + 1, '\0');
    if (unzGetCurrentFileInfo64(archive, nullptr, name.data(), static_cast<uLong>(name.size()), nullptr, 0, nullptr,
                                0) != UNZ_OK)
        return false;
    name.resize(info.size_filename);
    return true;
}

}  // namespace

void ZipMemberIndex::build(unzFile archive) {
    built = true;
    raisingOutOfMemory(__LINE__, unit::kUnzip, [&] {
        try {
            walk(archive);
        } catch (...) {
            // Memory running short or Stop: a walk cut short is no index, and the next lookup walks again.
            // What it made is freed at once, or after Stop left to the program's end (a directory of
            // hundreds of thousands of entries takes a tenth of a second to free).
            releaseMovedAfterStop(entries, failureBeingHandledIsStop());
            entries.clear();
            shared.clear();
            whole = false;
            built = false;
            throw;
        }
    });
}

void ZipMemberIndex::walk(unzFile archive) {
    // An empty directory has no first entry to read.
    unz_global_info64 directory;
    if (unzGetGlobalInfo64(archive, &directory) != UNZ_OK) return;
    if (directory.number_entry == 0) {
        whole = true;
        return;
    }
    if (unzGoToFirstFile(archive) != UNZ_OK) return;
    // Room for the entries the directory claims (up to a bound, since the claim is the file's): growing
    // the index as it fills would move hundreds of thousands of entries at once, more than once.
    entries.reserve(static_cast<std::size_t>(std::min<ZPOS64_T>(directory.number_entry, kZipEntriesReservedAtMost)));
    std::string storedName;
    // A package of hundreds of thousands of entries takes seconds to walk: Stop is heard between entries.
    StopPollCounter stopPolls(kZipEntriesBetweenStopPolls);
    for (;;) {
        stopPolls.step(__LINE__, unit::kUnzip);
        unz64_file_pos position;
        if (!readStoredName(archive, storedName) || unzGetFilePos64(archive, &position) != UNZ_OK) return;
        add(storedName, position);
        const int next = unzGoToNextFile(archive);
        if (next == UNZ_END_OF_LIST_OF_FILE) break;
        if (next != UNZ_OK) return;
    }
    whole = true;
}

void ZipMemberIndex::add(const std::string& storedName, const unz64_file_pos& position) {
    std::string part = partNameOfStoredName(storedName);
    std::string key = comparablePartName(part);
    const auto [entry, first] = entries.try_emplace(std::move(key), Entry{position, std::move(part), false});
    if (first || entry->second.shared) return;
    entry->second.shared = true;
    shared.push_back(entry->second.part);
}

ZipMemberIndex::Located ZipMemberIndex::locate(unzFile archive, std::string_view partName) {
    if (!built) build(archive);
    const auto found = entries.find(comparablePartName(partName));
    if (found != entries.end()) return {Lookup::found, found->second.position};
    return {whole ? Lookup::missing : Lookup::damaged, {}};
}

const std::vector<std::string>& ZipMemberIndex::sharedParts(unzFile archive) {
    if (!built) build(archive);
    return shared;
}

bool ZipMemberIndex::holdsPartUnder(unzFile archive, std::initializer_list<std::string_view> prefixes) {
    if (!built) build(archive);
    if (!whole) return false;
    for (const std::string_view prefix : prefixes) {
        const std::string comparable = comparablePartName(prefix);
        for (const auto& [name, entry] : entries)
            if (name.starts_with(comparable)) return true;
    }
    return false;
}
