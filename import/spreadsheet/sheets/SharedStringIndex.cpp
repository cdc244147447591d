/*
 * Parses the text of a cell's value into an index and words the refusal for one that names no
 * string. Parsing knows nothing of the table, so comparing the number with the table's size is
 * left to the caller. The result's written text is a view, so the characters passed in must
 * outlive it.
 */
#include "import/spreadsheet/sheets/SharedStringIndex.h"

#include <algorithm>
#include <climits>

#include "foundation/text/TextFormat.h"
#include "import/spreadsheet/sheets/XmlBlanks.h"
#include "resources/UIStringIds.h"

namespace {

constexpr std::int32_t kReasonUnits = 1024;
// An index written longer than this is shown cut, so that a damaged value cannot flood the message.
constexpr std::size_t kShownIndexBytes = 32;


// The index as the message shows it: on one line, cut on a character boundary when it is long.
std::string shownIndex(std::string_view written) {
    std::size_t length = written.size();
    if (length > kShownIndexBytes) {
        // The byte at the cut is the first one dropped; while it continues a character, the cut
        // moves back. A three-byte character at bytes 31 to 33 gives a length of 31 and is left
        // out whole.
        length = kShownIndexBytes;
        while (length > 0 && (static_cast<unsigned char>(written[length]) & 0xC0) == 0x80) --length;
    }
    std::string shown(written.substr(0, length));
    std::replace_if(shown.begin(), shown.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }, ' ');
    if (length < written.size()) shown += "\xE2\x80\xA6";  // "…"
    return shown;
}

}  // namespace

SharedStringIndex readSharedStringIndex(std::string_view value) {
    SharedStringIndex index;
    index.written = withoutXmlBlanks(value);
    std::string_view digits = index.written;
    if (digits.empty()) return index;
    const bool negative = digits.front() == '-';
    if (negative) digits.remove_prefix(1);
    // all_of holds for an empty range, so a lone "-" needs the emptiness test to count as not a
    // number.
    const bool allDigits = !digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) {
        return c >= '0' && c <= '9';
    });
    if (!allDigits) {
        index.kind = SharedStringIndex::Kind::kNotANumber;
        return index;
    }
    // Accumulated until it passes every table there can be; the rest of the digits cannot bring it back.
    std::int64_t number = 0;
    for (char digit : digits) {
        // Up to this bound, number * 10 + 9 still fits 64 bits, so the step below cannot overflow.
        if (number > (INT64_MAX - 9) / 10) {
            number = INT64_MAX;
            break;
        }
        number = number * 10 + (digit - '0');
    }
    index.kind = SharedStringIndex::Kind::kNumber;
    // "-0" gives 0, the first string's index.
    index.number = negative ? -number : number;
    return index;
}

std::u16string sharedStringRefusal(const std::string& sheetName, CellPosition cell, const SharedStringIndex& index,
                                   SharedStringTableSize table) {
    const std::string reference = formatCellRef(cell.column, cell.row);
    const std::string shown = shownIndex(index.written);
    char16_t text[kReasonUnits];
    // The order matters: a missing part is reported even when the index is no number, and the
    // count is looked at only for a number.
    if (!table.hasPart) {
        formatUniResource(text, uistring::kSharedStringsMissing, sheetName.c_str(), reference.c_str(), shown.c_str());
    } else if (index.kind == SharedStringIndex::Kind::kNotANumber) {
        formatUniResource(text, uistring::kSharedStringIndexNotANumber, sheetName.c_str(), reference.c_str(),
                          shown.c_str());
    } else if (table.count == 0) {
        formatUniResource(text, uistring::kSharedStringsEmpty, sheetName.c_str(), reference.c_str(), shown.c_str());
    } else if (table.count == 1) {
        formatUniResource(text, uistring::kSharedStringIndexPastFirst, sheetName.c_str(), reference.c_str(),
                          shown.c_str());
    } else {
        // The count is at least 2 here, so the subtraction cannot wrap; 5 strings give 4 as the
        // last index.
        const auto last = static_cast<std::int32_t>(std::min<std::size_t>(table.count - 1, INT32_MAX));
        formatUniResource(text, uistring::kSharedStringIndexPastLast, sheetName.c_str(), reference.c_str(),
                          shown.c_str(), last);
    }
    return text;
}
