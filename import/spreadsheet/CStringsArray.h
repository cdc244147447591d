#pragma once
// The shared strings of a workbook ("xl/sharedStrings.xml"): the "si" items, looked up by the 0-based
// index a cell of type "s" holds. The cell walk shows each item's pieces, its plain text and its runs,
// one after the other (StringItemPieces.h).
//
//   sst
//     si  t                         a plain string
//     si  r rPr t, r t, rPh ...     rich text: one run per "r"; phonetic runs are not text
//     si  t, r rPr t ...            a plain text followed by runs
//
// The part is read child by child (CXLMLImporter::readSharedStrings) and its tree never held: a table of
// 200,000 strings was a tree of some 150 MB. Each item is kept as its pieces, the text of every piece in
// one buffer (UTF-8, as the parser gives it, its escapes still written: the cell walk decodes them as it
// decodes an inline string's), and each run's properties once for the whole table (RunPropertiesTable.h).
// Every block counts against the memory budget.
#include <libxml/tree.h>

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "foundation/memory/CountedAllocator.h"
#include "import/spreadsheet/RunPropertiesTable.h"

class CStringsArray;

// One piece of a string as the cell walk shows it.
struct SharedStringPiece {
    std::string_view text;                // the text of the piece's text element, empty for none
    const xmlNode* properties = nullptr;  // a run's properties (RunPropertiesTable.h); null for plain text
                                          // and for a run without any, each shown in the cell's own font
};

// The pieces of one string, first to last: a view of the table, valid while the table lives.
class SharedStringPieces {
public:
    SharedStringPieces() = default;
    std::size_t size() const { return end - first; }
    bool empty() const { return end == first; }
    SharedStringPiece operator[](std::size_t piece) const;

private:
    friend class CStringsArray;
    SharedStringPieces(const CStringsArray* owner, std::uint32_t from, std::uint32_t to)
        : table(owner), first(from), end(to) {}
    const CStringsArray* table = nullptr;
    std::uint32_t first = 0;
    std::uint32_t end = 0;
};

class CStringsArray {
public:
    // The reader hands over the part's root each time a child of it has been read: each "si" of an "sst"
    // root becomes the next string; any other child, and the children of another root, are no strings.
    // Raises std::bad_alloc when the memory budget or the heap refuses room for them (the table is then
    // of no further use: a string may be left in part).
    void addItemsOf(const xmlNode* root);
    // The part has been read to its end: the table is the workbook's, and what its blocks hold spare
    // goes back. A table never told so stands for a workbook without the part.
    void finishPart();

    bool hasPart() const { return partRead; }
    std::size_t count() const { return items.size(); }
    // Empty outside 0 to count - 1.
    SharedStringPieces piecesOf(std::uint64_t index) const;
    // The least bytes of text a cell showing the string at the index holds in the sheet's story, as the cell
    // walk takes its text (the text of every piece) and the story keeps it (UTF-8, less the control
    // characters it leaves out or folds); 0 outside 0 to count - 1. Measured as each string is read.
    std::uint64_t shownBytesAt(std::uint64_t index) const noexcept;

private:
    friend class SharedStringPieces;
    void addItem(const xmlNode* item);
    void addPiece(const xmlNode* textElement, const xmlNode* properties);

    static constexpr std::uint32_t kNoProperties = 0;
    struct Piece {
        std::uint32_t textEnd;     // where its text ends in `text`; it starts where the piece before ends
        std::uint32_t properties;  // the run's number in `runProperties` plus 1, or kNoProperties
    };
    struct Item {
        std::uint32_t piecesEnd;   // where its pieces end in `pieces`; they start where the item before's end
        std::uint32_t shownBytes;  // shownBytesAt
    };
    std::vector<char, CountedAllocator<char>> text;
    std::vector<Piece, CountedAllocator<Piece>> pieces;
    std::vector<Item, CountedAllocator<Item>> items;
    RunPropertiesTable runProperties;
    std::uint64_t itemShownBytes = 0;  // of the item being added
    bool partRead = false;
};
