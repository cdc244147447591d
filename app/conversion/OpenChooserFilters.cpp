/*
 * Builds the chooser's type filters from the kReadableKinds table: one pass gathers the patterns,
 * and labels are made afterwards because they list them. The filter with every readable pattern
 * comes first, then one for each run of a family, and last the one for all files.
 */
#include "app/conversion/OpenChooserFilters.h"

#include <cstdint>
#include <string>
#include <utility>

#include "app/ReadableKinds.h"
#include "foundation/language/UIStrings.h"
#include "resources/UIStringIds.h"

namespace {

// "Word documents (*.docx, *.docm)"
std::string labelWithPatterns(std::uint16_t label, const std::vector<std::string>& patterns) {
    char text[kLoadStringSize];
    std::string shown = loadText(text, label);
    shown += " (";
    for (std::size_t i = 0; i < patterns.size(); ++i) shown += (i == 0 ? "" : ", ") + patterns[i];
    return shown + ")";
}

}  // namespace

std::vector<platform::FileTypeFilter> openChooserFilters() {
    // Each family's patterns, in the table's order; its label once they are all known.
    std::vector<std::pair<ReadableFamily, std::vector<std::string>>> families;
    std::vector<std::string> every;
    for (const ReadableKind& kind : kReadableKinds) {
        const std::string pattern = std::string("*.") + kind.extension;
        every.push_back(pattern);
        // Only the last family is compared, so the table must keep a family's kinds together: rows
        // of families A, B, A would give A two filters.
        if (families.empty() || families.back().first != kind.family) families.emplace_back(kind.family, std::vector<std::string>{});
        families.back().second.push_back(pattern);
    }
    std::vector<platform::FileTypeFilter> filters{{labelWithPatterns(uistring::kConvertibleFilesFilter, every), every}};
    // The family's enumerator value serves as its label's string id.
    for (const auto& [family, patterns] : families)
        filters.push_back({labelWithPatterns(static_cast<std::uint16_t>(family), patterns), patterns});
    filters.push_back({labelWithPatterns(uistring::kAllFilesFilter, {"*"}), {"*"}});
    return filters;
}
