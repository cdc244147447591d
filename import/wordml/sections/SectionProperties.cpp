// A section's page setup (w:sectPr) read into the section record: page size and margins, columns, line
// and page numbering, page-border options, title page, direction, and the header and footer
// references. Only what the element names changes; each field read sets its change bit. Note formats
// are read by readNoteProperties (NoteProperties.cpp).
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "foundation/CFail.h"
#include "foundation/FailureCode.h"
#include "foundation/FieldMask.h"
#include "foundation/SourceUnits.h"
#include "foundation/encoding/Utf8Codec.h"
#include "foundation/text/NameCompare.h"
#include "import/wordml/CWordMLImporter.h"
#include "import/wordml/lists/NumberingVocabularies.h"
#include "import/wordml/properties/PropertyElementReaders.h"
#include "import/wordml/properties/ValueVocabularies.h"
#include "model/params/XParamBlock.h"
#include "package/xml/XmlElementSearch.h"
#include "package/xml/XmlNodeHelpers.h"

namespace {

// Change bits of the section record (the n-th optional field of kXPageTable, model/records/section/XPageFields.cpp).
namespace pagebit {
// Storing a value and marking it are separate steps, so a wrong number here would still store the
// value but announce a different field as changed.
constexpr int kPageWidth = 1;
constexpr int kPageHeight = 2;
constexpr int kLeftMargin = 3;
constexpr int kTopMargin = 4;
constexpr int kRightMargin = 5;
constexpr int kBottomMargin = 6;
constexpr int kDirection = 7;
constexpr int kOrientation = 8;
constexpr int kColumns = 10;
constexpr int kSpaceBetweenColumns = 11;
constexpr int kLineBetweenColumns = 12;
constexpr int kNotEqualWidthColumns = 13;
// This is the bit that marks the column widths and spaces. The unqualified kColumnSlots in
// readColumns is another constant, the number of slots in those arrays.
constexpr int kColumnSlots = 14;
constexpr int kGutter = 15;
constexpr int kRtlGutter = 16;
constexpr int kHeaderEdge = 18;
constexpr int kFooterEdge = 19;
constexpr int kTextFlow = 20;
constexpr int kFootnoteFormat = 21;
constexpr int kEndnoteFormat = 22;
constexpr int kLineNumber = 23;
constexpr int kPageNumber = 24;
// The bits of the four border sides (26 to 29) and of the six story references (36 to 41) stand in
// their tables below, so those numbers are taken although they are not listed here.
constexpr int kBorderArt = 30;
constexpr int kBorderOptions = 32;
constexpr int kTextVerticalAlignment = 33;
constexpr int kTitlePage = 35;
}  // namespace pagebit

// These two are flags combined in borderOptions: a border behind the text and measured from the
// page edge has 2 | 0x80 = 0x82.
constexpr std::int16_t kBorderBehindText = 2;
constexpr std::int16_t kBorderFromPageEdge = 0x80;

// The value of an integer attribute when it is present and fits 16 bits.
std::optional<std::int16_t> shortAttribute(const xmlNode* element, const char* name) {
    // Presence is reported apart from the value, so a written 0 counts as a value. The range is
    // checked before the cast: 40000 is answered as nothing instead of wrapping to -25536.
    std::int16_t present = 0;
    const std::int32_t value = xmlGetAttrInt(element, nullptr, name, &present);
    if (present == 0 || value < std::numeric_limits<std::int16_t>::min() ||
        value > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return static_cast<std::int16_t>(value);
}

// A length attribute into its field, with its change bit.
void readLength(const xmlNode* element, const char* name, std::int16_t& field, XPage* page, int bit) {
    // The field and the bit are passed separately and must belong together. When the attribute is
    // absent or out of range, neither changes, so an earlier value and its mark survive.
    if (const auto value = shortAttribute(element, name)) {
        field = *value;
        setMaskBit(page->changeBits, bit);
    }
}

// One row ties an attribute name to its field and change bit, so a further length needs only a new
// row in a table.
struct LengthAttribute {
    const char* name;
    std::int16_t XPage::*field;
    int bit;
};

constexpr LengthAttribute kPageSizes[] = {
    {"w", &XPage::pageWidth, pagebit::kPageWidth},
    {"h", &XPage::pageHeight, pagebit::kPageHeight},
};

// Margins keep their sign here: a top margin of -1440 is stored as -1440. The page frame for
// pictures, by contrast, takes the absolute value.
constexpr LengthAttribute kPageMargins[] = {
    {"top", &XPage::topMargin, pagebit::kTopMargin},
    {"right", &XPage::rightMargin, pagebit::kRightMargin},
    {"bottom", &XPage::bottomMargin, pagebit::kBottomMargin},
    {"left", &XPage::leftMargin, pagebit::kLeftMargin},
    {"header", &XPage::headerEdge, pagebit::kHeaderEdge},
    {"footer", &XPage::footerEdge, pagebit::kFooterEdge},
    {"gutter", &XPage::gutter, pagebit::kGutter},
};

// The array is taken by reference so that its length is deduced from the table and never has to be
// passed.
template <std::size_t N>
void readLengths(const xmlNode* element, const LengthAttribute (&attributes)[N], XPage* page) {
    for (const LengthAttribute& attribute : attributes) readLength(element, attribute.name, page->*attribute.field, page, attribute.bit);
}

// The story tags that the section list keeps for each section, and their fields.
struct StoryReference {
    // Side and kind are the two indexes into SectionStoryTags and must use the same numbering as
    // the code that fills it.
    int side;
    int kind;
    std::int32_t XPage::*field;
    int bit;
};

constexpr StoryReference kReferences[] = {
    {sectionstory::kHeaders, sectionstory::kEvenPages, &XPage::evenHeaderRef, 36},
    {sectionstory::kHeaders, sectionstory::kDefaultPages, &XPage::defaultHeaderRef, 37},
    {sectionstory::kHeaders, sectionstory::kFirstPage, &XPage::firstHeaderRef, 38},
    {sectionstory::kFooters, sectionstory::kEvenPages, &XPage::evenFooterRef, 39},
    {sectionstory::kFooters, sectionstory::kDefaultPages, &XPage::defaultFooterRef, 40},
    {sectionstory::kFooters, sectionstory::kFirstPage, &XPage::firstFooterRef, 41},
};

// Width and height are stored as written; landscape only sets the orientation and does not swap
// them. An orientation text other than the two known names keeps the old value but still sets the
// bit.
void readPageSize(const xmlNode* element, XPage* page) {
    readLengths(element, kPageSizes, page);
    std::int16_t present = 0;
    if (const char* orientation = xmlGetAttrString(element, nullptr, "orient", &present)) {
        if (compareNames(orientation, "portrait") == 0) page->orientation = 0;
        if (compareNames(orientation, "landscape") == 0) page->orientation = 1;
        setMaskBit(page->changeBits, pagebit::kOrientation);
    }
}

// The element's presence alone turns line numbering on, even without attributes. A start of 0 is
// stored as 1, and 32767 is passed over because one more would not fit 16 bits.
void readLineNumbering(const xmlNode* element, XPage* page) {
    XLineNumber& numbering = page->lineNumber;
    numbering.hasLineNumber = 1;
    if (const auto countBy = shortAttribute(element, "countBy")) numbering.countBy = *countBy;
    // The hyphenated spelling is asked for second, so its value stays if both give one.
    if (const auto countBy = shortAttribute(element, "count-by")) numbering.countBy = *countBy;
    if (const auto distance = shortAttribute(element, "distance")) numbering.fromText = *distance;
    // Documents count lines from 0, the record from 1.
    if (const auto start = shortAttribute(element, "start"); start && *start < std::numeric_limits<std::int16_t>::max())
        numbering.startAt = static_cast<std::int16_t>(*start + 1);
    std::int16_t present = 0;
    if (const char* restart = xmlGetAttrString(element, nullptr, "restart", &present)) {
        // 3 is the answer for any text other than the two tested next, such as new-page. Without
        // the attribute the restart type is left as it was.
        numbering.restartType = 3;
        if (compareNames(restart, "new-section") == 0) numbering.restartType = 2;
        if (compareNames(restart, "continuous") == 0) numbering.restartType = 1;
    }
    // The whole numbering record has a single change bit, so it is set once at the end, whichever
    // attributes were found.
    setMaskBit(page->changeBits, pagebit::kLineNumber);
}

void readPageNumbering(const xmlNode* element, XPage* page) {
    XPageNumber& numbering = page->pageNumber;
    numbering.hasPageNumber = 1;
    std::int16_t present = 0;
    if (const char* format = xmlGetAttrString(element, nullptr, "fmt", &present))
        numbering.format = static_cast<std::int16_t>(lookupSectionNumberFormat(format));
    // A usable start value is what decides the restart type: start 0 is still a start and gives 2,
    // while a missing or out-of-range one gives 1 and leaves startAt alone.
    if (const auto start = shortAttribute(element, "start")) {
        numbering.startAt = *start;
        numbering.restartType = 2;
    } else {
        numbering.restartType = 1;
    }
    if (const auto chapter = shortAttribute(element, "chapStyle")) {
        // The same number serves as switch and as level: chapStyle 3 makes both fields 3, and 0
        // leaves the switch at 0. The separator is read only inside this branch, so chapSep
        // without chapStyle has no effect.
        numbering.hasChapterNumber = *chapter;
        numbering.headingLevel = *chapter;
        if (const char* separator = xmlGetAttrString(element, nullptr, "chapSep", &present))
            numbering.separator = static_cast<std::int16_t>(lookupChapterSeparator(separator));
    }
    setMaskBit(page->changeBits, pagebit::kPageNumber);
}

void readColumns(const xmlNode* element, XPage* page) {
    readLength(element, "num", page->columns, page, pagebit::kColumns);
    std::int16_t present = 0;
    const std::int16_t separated = xmlGetAttrBool(element, nullptr, "sep", &present);
    // Presence is tested, not the value, so an explicit off clears the line and is marked as a
    // change.
    if (present != 0) {
        page->lineBetweenColumns = separated;
        setMaskBit(page->changeBits, pagebit::kLineBetweenColumns);
    }
    readLength(element, "space", page->spaceBetweenColumns, page, pagebit::kSpaceBetweenColumns);
    const std::int16_t equalWidth = xmlGetAttrBool(element, nullptr, "equalWidth", &present);
    // Without equalWidth the function ends here, and w:col children are not read even when they
    // exist.
    if (present == 0) return;
    // The record keeps the opposite of the attribute: equalWidth on gives 0, off gives 1. Only the
    // latter goes on to the separate column widths.
    page->notEqualWidthColumns = equalWidth == 1 ? 0 : 1;
    setMaskBit(page->changeBits, pagebit::kNotEqualWidthColumns);
    if (page->notEqualWidthColumns != 1) return;
    int slot = 0;
    for (xmlNode* column = element->children; column != nullptr; column = column->next) {
        if (!xmlIsElement(column, "w", "col")) continue;
        // Past what Word lays out, the widths could only be lost: the document is refused with the limit.
        if (slot == kColumnSlots)
            throwFailOfKind(result::kNullObject, FailureKind::tooLarge, __LINE__, unit::kWordMLImport,
                                utf8ToUtf16String("a section of the document has more than " +
                                                  std::to_string(kColumnSlots) +
                                                  " columns of their own widths, the most a section can hold"));
        // A column that lacks a width or space leaves that entry as it was but still uses up its
        // slot, which keeps later columns at their own positions.
        if (const auto width = shortAttribute(column, "w")) page->columnWidth[slot] = *width;
        if (const auto space = shortAttribute(column, "space")) page->columnSpace[slot] = *space;
        ++slot;
    }
    // One bit covers both the widths and the spaces, and it is set even if no w:col child was
    // found.
    setMaskBit(page->changeBits, pagebit::kColumnSlots);
}

// sideFlag is the side's bit in borderType, while bit is its change bit; the two numberings are
// unrelated.
struct PageBorderSide {
    XmlLocalName name;
    BorderSpec XPage::*border;
    std::int16_t sideFlag;
    int bit;
};

// The flags are distinct powers of two, so sides add up: top and left give 1 | 8 = 9, and all four
// give 15.
constexpr PageBorderSide kPageBorderSides[] = {
    {"top", &XPage::borderTop, 1, 26},
    {"left", &XPage::borderLeft, 8, 27},
    {"bottom", &XPage::borderBottom, 2, 28},
    {"right", &XPage::borderRight, 4, 29},
};

// The art code ends as the last side's; the art bit stays set once any side had art.
void readPageBorders(const xmlNode* element, XPage* page) {
    std::int16_t present = 0;
    if (const char* order = xmlGetFirstAttrString(element, &present, {"zOrder", "z-order"})) {
        // The options are only ever added to: any order other than back leaves the flag as it
        // already stood in the record, yet the bit is set.
        if (compareNames(order, "back") == 0) page->borderOptions |= kBorderBehindText;
        setMaskBit(page->changeBits, pagebit::kBorderOptions);
    }
    if (const char* offset = xmlGetFirstAttrString(element, &present, {"offsetFrom", "offset-from"})) {
        if (compareNames(offset, "page") == 0) page->borderOptions |= kBorderFromPageEdge;
        setMaskBit(page->changeBits, pagebit::kBorderOptions);
    }
    for (const xmlNode* side = element->children; side != nullptr; side = side->next) {
        for (const PageBorderSide& known : kPageBorderSides) {
            if (!xmlIsElement(side, "w", known.name)) continue;
            // Reset for each side, so a side without art does not inherit the code of the one
            // before it.
            std::int32_t art = 0;
            parseBorder(side, &(page->*known.border), &art);
            page->borderArt = static_cast<std::int16_t>(art);
            page->borderType = static_cast<std::int16_t>(page->borderType | known.sideFlag);
            setMaskBit(page->changeBits, known.bit);
            if (art != 0) setMaskBit(page->changeBits, pagebit::kBorderArt);
        }
    }
}

// A looked-up "val" into the field, with its bit; nothing without "val".
void readLookedUp(const xmlNode* element, std::int32_t (*lookup)(const char*), std::int16_t& field, XPage* page, int bit) {
    // Only a missing "val" leaves the field alone. An unknown text stores the lookup's fallback, 0
    // for both lookups used here, and is marked as changed.
    std::int16_t present = 0;
    const char* value = xmlGetAttrString(element, nullptr, "val", &present);
    if (value == nullptr) return;
    field = static_cast<std::int16_t>(lookup(value));
    setMaskBit(page->changeBits, bit);
}

// At most one branch runs for a child, and an element with no branch is ignored without an error.
void readSectionChild(const xmlNode* child, XPage* page) {
    if (xmlIsElement(child, "w", "pgSz")) {
        readPageSize(child, page);
    } else if (xmlIsElement(child, "w", "pgMar")) {
        readLengths(child, kPageMargins, page);
    } else if (xmlIsElement(child, "w", "pgBorders")) {
        readPageBorders(child, page);
    } else if (xmlIsElement(child, "w", "lnNumType")) {
        readLineNumbering(child, page);
    } else if (xmlIsElement(child, "w", "pgNumType")) {
        readPageNumbering(child, page);
    } else if (xmlIsElement(child, "w", "cols")) {
        readColumns(child, page);
    } else if (xmlIsElement(child, "w", "vAlign")) {
        // The section table is needed here: center is 2 for a section but 1 for a cell.
        readLookedUp(child, lookupVerticalAlignment, page->textVerticalAlignment, page, pagebit::kTextVerticalAlignment);
    } else if (xmlIsElement(child, "w", "textFlow")) {
        readLookedUp(child, lookupTextFlowCompact, page->textFlow, page, pagebit::kTextFlow);
    } else if (xmlIsElement(child, "w", "titlePg")) {
        // An on/off element: val 0, false or off turns the title page off.
        page->titlePage = xmlGetToggle(child);
        // Set for off as well as on, so an explicit off counts as a change and not as silence.
        setMaskBit(page->changeBits, pagebit::kTitlePage);
    } else if (xmlIsElement(child, "w", "bidi")) {
        page->direction = xmlGetToggle(child);
        setMaskBit(page->changeBits, pagebit::kDirection);
    } else if (xmlIsElement(child, "w", "rtlGutter")) {
        std::int16_t present = 0;
        const std::int32_t value = xmlGetAttrInt(child, nullptr, "val", &present);
        // Anything but a present value from 0 to 32767 counts as on: the bare element gives 1, as
        // does -1, while 0 gives 0.
        page->rtlGutter = present != 0 && value >= 0 && value <= std::numeric_limits<std::int16_t>::max()
                              ? static_cast<std::int16_t>(value)
                              : 1;
        setMaskBit(page->changeBits, pagebit::kRtlGutter);
    }
}

}  // namespace

// The section list must already be filled when this runs, since the header and footer references
// come from it and not from the children read below.
void CWordMLImporter::readSectionProperties(xmlNode* sectionProperties, XPage* page) {
    if (sectionProperties == nullptr || page == nullptr) return;
    page->uniqueBits = tags.tagOf(sectionProperties);
    if (const SectionStoryTags* stories = sections.storiesOf(sectionProperties)) {
        // Once the list knows the section, all six references are written and marked, including
        // those whose tag is 0. When it answers null, none of them is touched.
        for (const StoryReference& reference : kReferences) {
            page->*reference.field = (*stories)[reference.side][reference.kind];
            setMaskBit(page->changeBits, reference.bit);
        }
    }
    for (xmlNode* child = sectionProperties->children; child != nullptr; child = child->next) {
        if (child->type != XML_ELEMENT_NODE) continue;
        // Note settings are handled here because readNoteProperties is a member of the importer,
        // which the free function readSectionChild cannot reach.
        if (xmlIsElement(child, "w", "footnotePr")) {
            readNoteProperties(child, &page->footnote);
            setMaskBit(page->changeBits, pagebit::kFootnoteFormat);
        } else if (xmlIsElement(child, "w", "endnotePr")) {
            readNoteProperties(child, &page->endnote);
            setMaskBit(page->changeBits, pagebit::kEndnoteFormat);
        } else {
            readSectionChild(child, page);
        }
    }
}

// Every item carries the properties of its section.
void CWordMLImporter::applySectionProperties(xmlNode* section) {
    // Nothing is reset first, so whatever the section does not name keeps the value block->page
    // held before the call; without properties the page stays entirely as it was.
    if (xmlNode* properties = sectionPropertiesOf(section)) readSectionProperties(properties, &block->page);
}
