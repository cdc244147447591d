#pragma once
// The warnings of one converted file, in the order they were told: each its kind (WarningKinds.h), the
// place it occurred (a part's name, a sheet's, or "" for a kind told once a file) and its line. A warning
// of a kind already told at its place is told once, however often the place was looked at.
//
// What a file holds and tells is bounded, whatever its input: of each kind, the warnings at the first
// kKeptWarningPlacesPerKind places are kept and told with their lines; the kind's further warnings are
// only counted, and told once after the kind's lines as "and N more".
#include <array>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "model/warnings/WarningKinds.h"

// A few lines show what went wrong and where to look; a document naming 200,000 missing parts would
// otherwise hold 200,000 lines and tell them as one line of tens of megabytes.
constexpr std::size_t kKeptWarningPlacesPerKind = 5;
// The places past the kept ones remembered (by a hash) so that a place met again is counted once: a few
// thousand cover any document a person made, in some 250 KB at most. Past them a place met again may be
// counted again, so a count that large is approximate.
constexpr std::size_t kMostCountedWarningPlacesRemembered = 4096;

struct FileWarning {
    WarningKind kind;
    std::string place;
    std::u16string line;
};

class FileWarnings {
public:
    // Keeps the warning, or counts it once its kind holds its kept places, unless one of its kind at its
    // place was kept or counted.
    void add(WarningKind kind, std::string place, std::u16string line);
    // Adds each of the other's kept warnings, in their order, and counts what it counted.
    void addAll(const FileWarnings& other);
    void clear();

    bool empty() const { return warnings.empty(); }
    bool has(WarningKind kind) const;
    // The kept warnings.
    const std::vector<FileWarning>& all() const { return warnings; }
    // How many warnings of the kind were counted past the kept ones.
    std::int64_t countedPastKept(WarningKind kind) const { return pastKept[indexOf(kind)]; }
    // The file's warning as one line of text: its lines in order, "; " between them, each kind's lines
    // followed by how many more of it there were.
    std::u16string told() const;

private:
    using PlaceHash = std::pair<WarningKind, std::size_t>;

    bool keeps(WarningKind kind, const std::string& place) const;
    std::size_t keptOf(WarningKind kind) const;
    void countPastKept(const PlaceHash& place);

    std::vector<FileWarning> warnings;
    std::array<std::int64_t, kWarningKindCount> pastKept{};
    std::set<PlaceHash> countedPlaces;  // at most kMostCountedWarningPlacesRemembered
};
