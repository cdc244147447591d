#include "model/warnings/FileWarnings.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <string_view>

#include "foundation/text/TextFormat.h"
#include "resources/UIStringIds.h"

namespace {
// Between two warnings of a file, as a sentence's clauses are parted, so the line reads as one sentence.
constexpr std::u16string_view kFileWarningsJoiner = u"; ";
}  // namespace

void FileWarnings::add(WarningKind kind, std::string place, std::u16string line) {
    if (keeps(kind, place)) return;
    if (keptOf(kind) < kKeptWarningPlacesPerKind) {
        warnings.push_back(FileWarning{kind, std::move(place), std::move(line)});
        return;
    }
    countPastKept({kind, std::hash<std::string>{}(place)});
}

// The other's counted places that it remembers are counted as its adds were, so a place both counted
// counts once; those it counted past remembering are added as they are.
void FileWarnings::addAll(const FileWarnings& other) {
    for (const FileWarning& warning : other.warnings) add(warning.kind, warning.place, warning.line);
    std::array<std::int64_t, kWarningKindCount> unremembered = other.pastKept;
    for (const PlaceHash& place : other.countedPlaces) {
        countPastKept(place);
        --unremembered[indexOf(place.first)];
    }
    for (std::size_t kind = 0; kind < kWarningKindCount; ++kind) pastKept[kind] += unremembered[kind];
}

void FileWarnings::clear() {
    warnings.clear();
    pastKept = {};
    countedPlaces.clear();
}

bool FileWarnings::has(WarningKind kind) const {
    return keptOf(kind) > 0;
}

std::u16string FileWarnings::told() const {
    std::array<std::size_t, kWarningKindCount> lastOfKind{};
    for (std::size_t i = 0; i < warnings.size(); ++i) lastOfKind[indexOf(warnings[i].kind)] = i;
    std::u16string text;
    for (std::size_t i = 0; i < warnings.size(); ++i) {
        if (!text.empty()) text += kFileWarningsJoiner;
        text += warnings[i].line;
        const std::size_t kind = indexOf(warnings[i].kind);
        if (lastOfKind[kind] != i || pastKept[kind] <= 0) continue;
        // A count past what the message shows is shown as its largest.
        const auto shown = static_cast<std::int32_t>(std::min<std::int64_t>(pastKept[kind], INT32_MAX));
        text += kFileWarningsJoiner;
        text += formatUniResourceToString(uistring::kMoreWarningsOfKind, shown);
    }
    // A file's warning is one line of the log and of standard error: a line end inside a line (a sheet's
    // name may hold one) is told as the joiner, never as a break.
    std::u16string oneLine;
    oneLine.reserve(text.size());
    for (const char16_t unit : text) {
        if (unit == u'\n') oneLine += kFileWarningsJoiner;
        else oneLine += unit;
    }
    return oneLine;
}

// The kept warnings are a few of each kind, so looking through them is quick.
bool FileWarnings::keeps(WarningKind kind, const std::string& place) const {
    return std::any_of(warnings.begin(), warnings.end(),
                       [&](const FileWarning& warning) { return warning.kind == kind && warning.place == place; });
}

std::size_t FileWarnings::keptOf(WarningKind kind) const {
    return static_cast<std::size_t>(std::count_if(warnings.begin(), warnings.end(),
                                                  [&](const FileWarning& warning) { return warning.kind == kind; }));
}

// A place is remembered by its hash, a few bytes however long its name: two places whose hashes agree
// (a chance in billions) count as one. Once the remembered places are full, every warning past the kept
// ones counts, a place met again included.
void FileWarnings::countPastKept(const PlaceHash& place) {
    if (countedPlaces.contains(place)) return;
    if (countedPlaces.size() < kMostCountedWarningPlacesRemembered) countedPlaces.insert(place);
    ++pastKept[indexOf(place.first)];
}
