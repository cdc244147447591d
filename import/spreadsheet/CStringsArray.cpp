#include "import/spreadsheet/CStringsArray.h"

#include <limits>
#include <new>
#include <string_view>

#include "import/spreadsheet/StringItemPieces.h"
#include "import/spreadsheet/sheets/CellTextEscapes.h"
#include "package/xml/XmlElementSearch.h"

namespace {

constexpr std::uint64_t kNotMeasured = std::numeric_limits<std::uint64_t>::max();
// The longest escape a cell's text may write for one character ("_x000D_").
constexpr std::uint64_t kLongestCellEscape = 7;

// The least bytes the story keeps of the element's text: every byte but a control character other than a
// tab or LF, which a CR before an LF folds into; a text that may hold escapes a byte for each escape's
// length.
std::uint64_t shownBytesOfText(const xmlNode* element) {
    if (element == nullptr) return 0;
    xmlChar* content = xmlNodeGetContent(element);
    if (content == nullptr) return 0;
    const std::string_view text(reinterpret_cast<const char*>(content));
    std::uint64_t bytes = 0;
    for (const char unit : text)
        if (static_cast<unsigned char>(unit) >= 0x20 || unit == '\t' || unit == '\n') ++bytes;
    if (mayHoldCellEscape(text)) bytes /= kLongestCellEscape;
    xmlFree(content);
    return bytes;
}

}  // namespace

CStringsArray::CStringsArray(xmlDoc* parsed) : document(parsed) {
    const xmlNode* root = document ? xmlDocGetRootElement(document.get()) : nullptr;
    if (!xmlIsElement(root, nullptr, "sst")) return;
    for (const xmlNode* child = root->children; child != nullptr; child = child->next)
        if (xmlIsElement(child, nullptr, "si")) items.push_back(child);
}

const xmlNode* CStringsArray::stringAt(std::int64_t index) const {
    if (index < 0 || static_cast<std::uint64_t>(index) >= items.size()) return nullptr;
    return items[static_cast<std::size_t>(index)];
}

std::uint64_t CStringsArray::shownBytesAt(std::uint64_t index) noexcept {
    if (index >= items.size()) return 0;
    // Asked from inside the XML library's handlers, where nothing may be thrown: without room for the
    // sizes, a string shows nothing as far as the estimate goes, and the budget has been marked passed.
    if (shownBytes.empty()) {
        try {
            shownBytes.assign(items.size(), kNotMeasured);
        } catch (const std::bad_alloc&) {
            return 0;
        }
    }
    std::uint64_t& bytes = shownBytes[static_cast<std::size_t>(index)];
    if (bytes != kNotMeasured) return bytes;
    // Every piece of the item, as the cell walk shows them one after the other (StringItemPieces.h).
    const xmlNode* string = items[static_cast<std::size_t>(index)];
    bytes = 0;
    for (const xmlNode* child = string->children; child != nullptr; child = child->next)
        bytes += shownBytesOfText(stringPieceText(child));
    return bytes;
}
