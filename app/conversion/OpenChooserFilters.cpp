#include "app/conversion/OpenChooserFilters.h"

#include <cstdint>
#include <string>

#include "foundation/language/UIStrings.h"

namespace {

struct DocumentKind {
    std::uint16_t label;
    const char* patterns[2];  // the second may be null
};

constexpr std::uint16_t kConvertibleLabel = 30677;  // "Documents it converts"
constexpr std::uint16_t kAllFilesLabel = 30682;     // "All files"

// What the importers take: packages of Word 2007 and later (macro-enabled ones too), Word 2003 XML,
// workbooks and AppleWorks documents.
constexpr DocumentKind kDocumentKinds[] = {
    {30678, {"*.docx", "*.docm"}},  // "Word documents"
    {30679, {"*.xml", nullptr}},     // "Word 2003 XML documents"
    {30680, {"*.xlsx", "*.xlsm"}},  // "Workbooks"
    {30681, {"*.cwk", nullptr}},     // "AppleWorks documents"
};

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
    std::vector<platform::FileTypeFilter> filters;
    std::vector<std::string> every;
    for (const DocumentKind& kind : kDocumentKinds) {
        std::vector<std::string> patterns;
        for (const char* pattern : kind.patterns) {
            if (pattern != nullptr) patterns.emplace_back(pattern);
        }
        every.insert(every.end(), patterns.begin(), patterns.end());
        filters.push_back({labelWithPatterns(kind.label, patterns), patterns});
    }
    filters.insert(filters.begin(), {labelWithPatterns(kConvertibleLabel, every), every});
    filters.push_back({labelWithPatterns(kAllFilesLabel, {"*"}), {"*"}});
    return filters;
}
