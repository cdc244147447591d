#include "import/spreadsheet/CStringsArray.h"

#include <limits>
#include <new>

#include "foundation/memory/MemoryBudget.h"
#include "import/spreadsheet/StringItemPieces.h"
#include "import/spreadsheet/sheets/CellTextEscapes.h"
#include "package/xml/XmlElementSearch.h"

namespace {

// The longest escape a cell's text may write for one character ("_x000D_").
constexpr std::uint64_t kLongestCellEscape = 7;
constexpr std::uint64_t kMostOffset = std::numeric_limits<std::uint32_t>::max();

// The least bytes the story keeps of a piece's text: every byte but a control character other than a
// tab or LF, which a CR before an LF folds into; a text that may hold escapes a byte for each escape's
// length.
std::uint64_t shownBytesOfText(std::string_view text) {
    std::uint64_t bytes = 0;
    for (const char unit : text)
        if (static_cast<unsigned char>(unit) >= 0x20 || unit == '\t' || unit == '\n') ++bytes;
    if (mayHoldCellEscape(text)) bytes /= kLongestCellEscape;
    return bytes;
}

// The element's whole text content, as the parser gives it (CDATA sections included, comments left out):
// read where it lies when it is the one text node nearly every text element holds.
class ElementText {
public:
    explicit ElementText(const xmlNode* element) {
        if (element == nullptr) return;
        const xmlNode* child = element->children;
        if (child == nullptr) return;
        const bool sole = child->next == nullptr && (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE);
        if (sole) {
            if (child->content != nullptr) text = reinterpret_cast<const char*>(child->content);
            return;
        }
        // None (the library short of memory) is an empty text, as an element without text has.
        owned = xmlNodeGetContent(element);
        if (owned != nullptr) text = reinterpret_cast<const char*>(owned);
    }
    ~ElementText() { xmlFree(owned); }
    ElementText(const ElementText&) = delete;
    ElementText& operator=(const ElementText&) = delete;
    std::string_view get() const { return text; }

private:
    std::string_view text;
    xmlChar* owned = nullptr;
};

// The table's offsets are 32 bits: a part is held to 256 MiB (PartSizeLimits.h), whose text and pieces
// never come near. Were one to, it is refused as a table past the budget is.
void checkOffset(std::uint64_t offset) {
    if (offset > kMostOffset) throw std::bad_alloc();
}

// Gives back what the vector holds spare, where the budget has room for the copy: a shrink the budget
// refused would mark the conversion as having passed it.
template <typename Vector>
void giveBackSpare(Vector& vector) {
    if (vector.capacity() == vector.size()) return;
    if (!conversionHasRoomFor(vector.size() * sizeof(typename Vector::value_type))) return;
    vector.shrink_to_fit();
}

}  // namespace

SharedStringPiece SharedStringPieces::operator[](std::size_t piece) const {
    const std::uint32_t number = first + static_cast<std::uint32_t>(piece);
    const std::uint32_t start = number > 0 ? table->pieces[number - 1].textEnd : 0;
    const CStringsArray::Piece& found = table->pieces[number];
    const xmlNode* properties =
        found.properties != CStringsArray::kNoProperties ? table->runProperties.at(found.properties - 1) : nullptr;
    return {std::string_view(table->text.data() + start, found.textEnd - start), properties};
}

void CStringsArray::addItemsOf(const xmlNode* root) {
    if (!xmlIsElement(root, nullptr, "sst")) return;
    for (const xmlNode* child = root->children; child != nullptr; child = child->next)
        if (xmlIsElement(child, nullptr, "si")) addItem(child);
}

void CStringsArray::addItem(const xmlNode* item) {
    itemShownBytes = 0;
    for (const xmlNode* child = item->children; child != nullptr; child = child->next)
        if (isStringPiece(child)) addPiece(stringPieceText(child), stringPieceProperties(child));
    checkOffset(pieces.size());
    items.push_back({static_cast<std::uint32_t>(pieces.size()), static_cast<std::uint32_t>(itemShownBytes)});
}

void CStringsArray::addPiece(const xmlNode* textElement, const xmlNode* properties) {
    const ElementText content(textElement);
    const std::string_view pieceText = content.get();
    checkOffset(text.size() + pieceText.size());
    const std::uint32_t number = properties != nullptr ? runProperties.numberOf(properties) + 1 : kNoProperties;
    text.insert(text.end(), pieceText.begin(), pieceText.end());
    pieces.push_back({static_cast<std::uint32_t>(text.size()), number});
    // Never more than the item's text, which the check above holds within 32 bits.
    itemShownBytes += shownBytesOfText(pieceText);
}

void CStringsArray::finishPart() {
    giveBackSpare(text);
    giveBackSpare(pieces);
    giveBackSpare(items);
    partRead = true;
}

SharedStringPieces CStringsArray::piecesOf(std::uint64_t index) const {
    if (index >= items.size()) return {};
    const auto number = static_cast<std::size_t>(index);
    return {this, number > 0 ? items[number - 1].piecesEnd : 0, items[number].piecesEnd};
}

std::uint64_t CStringsArray::shownBytesAt(std::uint64_t index) const noexcept {
    if (index >= items.size()) return 0;
    return items[static_cast<std::size_t>(index)].shownBytes;
}
