#pragma once
// The shared strings of a workbook ("xl/sharedStrings.xml"): the "si" items, looked up by the 0-based
// index a cell of type "s" holds. The parsed part stays open and the items are handed out as elements;
// the cell walk shows each item's pieces, its plain text and its runs, one after the other
// (StringItemPieces.h).
//
//   sst
//     si  t                         a plain string
//     si  r rPr t, r t, rPh ...     rich text: one run per "r"; phonetic runs are not text
//     si  t, r rPr t ...            a plain text followed by runs
#include <libxml/tree.h>

#include <cstdint>
#include <vector>

#include "foundation/memory/CountedAllocator.h"
#include "import/docx/PartDocument.h"

class CStringsArray {
public:
    // Takes the parsed part (null for a workbook without one); a root other than "sst" gives an empty table.
    explicit CStringsArray(xmlDoc* document);
    // Null outside 0 to count - 1.
    const xmlNode* stringAt(std::int64_t index) const;
    std::size_t count() const { return items.size(); }
    bool hasPart() const { return document != nullptr; }
    // The least bytes of text a cell showing the string at the index holds in the sheet's story, as the cell
    // walk takes its text (the text of every piece) and the story keeps it (UTF-8,
    // less the control characters it leaves out or folds); 0 outside 0 to count - 1, and 0 when memory is
    // short for the sizes. Each string is measured once, when first asked for.
    std::uint64_t shownBytesAt(std::uint64_t index) noexcept;

private:
    PartDocument document;
    std::vector<const xmlNode*, CountedAllocator<const xmlNode*>> items;  // one per string: counted
    std::vector<std::uint64_t, CountedAllocator<std::uint64_t>> shownBytes;  // per string, once measured
};
