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
constexpr std::uint64_t kZipEntriesReservedAtMost = 1 << 20;

}  // namespace

void ZipMemberIndex::setDirectory(ZipByteSource& directorySource, const ZipDirectoryPlace& directoryPlace) {
    source = &directorySource;
    place = directoryPlace;
}

void ZipMemberIndex::build() {
    built = true;
    raisingOutOfMemory(__LINE__, unit::kUnzip, [&] {
        try {
            walk();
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

void ZipMemberIndex::walk() {
    if (source == nullptr) return;
    // Room for the entries the directory claims (up to a bound, since the claim is the file's): growing
    // the index as it fills would move hundreds of thousands of entries at once, more than once.
    entries.reserve(static_cast<std::size_t>(std::min(place.statedEntries, kZipEntriesReservedAtMost)));
    // A package of hundreds of thousands of entries takes seconds to walk: Stop is heard between entries.
    StopPollCounter stopPolls(kZipEntriesBetweenStopPolls);
    const ZipWalkEnd end = walkZipDirectory(*source, place, [&](const std::string& storedName, std::uint64_t headerOffset) {
        stopPolls.step(__LINE__, unit::kUnzip);
        add(storedName, headerOffset);
    });
    whole = end == ZipWalkEnd::whole;
}

void ZipMemberIndex::add(const std::string& storedName, std::uint64_t headerOffset) {
    std::string part = partNameOfStoredName(storedName);
    std::string key = comparablePartName(part);
    const auto [entry, first] = entries.try_emplace(std::move(key), Entry{headerOffset, std::move(part), false});
    if (first || entry->second.shared) return;
    entry->second.shared = true;
    shared.push_back(entry->second.part);
}

ZipMemberIndex::Located ZipMemberIndex::locate(std::string_view partName) {
    if (!built) build();
    const auto found = entries.find(comparablePartName(partName));
    if (found != entries.end()) return {Lookup::found, found->second.headerOffset};
    return {whole ? Lookup::missing : Lookup::damaged, {}};
}

const std::vector<std::string>& ZipMemberIndex::sharedParts() {
    if (!built) build();
    return shared;
}

bool ZipMemberIndex::holdsPartUnder(std::initializer_list<std::string_view> prefixes) {
    if (!built) build();
    if (!whole) return false;
    for (const std::string_view prefix : prefixes) {
        const std::string comparable = comparablePartName(prefix);
        for (const auto& [name, entry] : entries)
            if (name.starts_with(comparable)) return true;
    }
    return false;
}
