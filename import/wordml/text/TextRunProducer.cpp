// The text request of CWordMLImporter: the story's walk becomes runs. Each answer is one run (units
// that share one character, paragraph and section record), or the end of the story (length 0).
//
// A request delivers one of: a pending row end (one unit 16 carrying the row); a section break
// (unit 8) before the item that opens the new section, which is then delivered again; one item's run
// (its special character, field instruction or text, then 16 at a cell end or 13 at a paragraph end);
// or the next piece of a run longer than kDeliveryUnits, whose records are handed out again with it.
#include <algorithm>
#include <cstring>

#include "engine/translators/TranslatorRequest.h"
#include "foundation/SourceUnits.h"
#include "foundation/text/TextBoundary.h"
#include "foundation/CFail.h"
#include "foundation/StopPoll.h"
#include "foundation/StopPollCounter.h"
#include "foundation/encoding/Utf8Codec.h"
#include "import/wordml/CWordMLImporter.h"
#include "import/wordml/WordMLParsing.h"
#include "import/wordml/styles/TStylesArray.h"
#include "import/wordml/text/OfficeMath.h"
#include "model/story/StoryKinds.h"
#include "model/params/XParamBlock.h"
#include "package/xml/XmlElementSearch.h"
#include "package/xml/XmlNodeHelpers.h"

namespace {

constexpr std::int16_t kAsciiHint = 1;
constexpr std::int16_t kEastAsianHint = 4;
constexpr std::int32_t kFieldTextRun = 20;  // txtData of a run holding a field's instruction and result

bool allAscii(const std::u16string& units) {
    return std::all_of(units.begin(), units.end(), [](char16_t unit) { return unit < 0x80; });
}

// The bytes as units, a control byte as a space; answers whether every byte was ASCII (otherwise what it
// wrote is to be dropped). One pass with no branch a byte, which the compiler makes a few bytes at a time:
// testing the bytes first and widening them after read every byte twice.
bool widenAscii(std::string_view bytes, char16_t* units) {
    unsigned char seen = 0;
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        seen |= byte;
        units[at] = byte < 0x20 ? u' ' : static_cast<char16_t>(byte);
    }
    return seen < 0x80;
}

// The fields ahead of a record's first property: what the engine writes into a record as it stores a run.
template <typename Record>
void copyRunHead(Record* target, const Record& source) {
    std::memcpy(target->changeBits, source.changeBits, sizeof target->changeBits);
    target->uniqueBits = source.uniqueBits;
    target->position = source.position;
}

}  // namespace

void CWordMLImporter::readText() {
    block->textLength = 0;
    if (pendingOffset < pending.size()) {
        deliverPiece();
        return;
    }
    if (!stretches.empty()) {
        deliverNextStretch();
        return;
    }
    runUnits.clear();
    if (commentInformationDue != nullptr) {
        deliverCommentInformation();
        beginDelivery();
        return;
    }
    if (pendingEndMark != 0) {
        if (pendingEndMark == storycode::kParagraphEnd) copyXForm(&block->form, &paragraphMark);
        runUnits.push_back(pendingEndMark);
        pendingEndMark = 0;
        block->form.txtData = 0;
        beginDelivery();
        return;
    }
    if (rowEndPending) {
        rowEndPending = false;
        forgetBlockRecords();
        if (tableRows != nullptr) tableRows->storeRowDefinition(&block->rule);
        if (tableIndentPlacesEdge) {
            WidthSpec& indent = block->rule.rows.tblInd;
            indent.w = (indent.type == kWidthTwips ? indent.w : 0) + firstCellLeftMargin(block->rule.rows);
            indent.type = kWidthTwips;
        }
        block->rule.lastCellOfRow = 1;
        runUnits.push_back(storycode::kCellEnd);
        beginDelivery();
        return;
    }
    WalkItem item{};
    while (runUnits.empty() && stretches.empty()) {
        if (!nextPosition(item)) {
            answerNoText();
            return;
        }
        if (!storyTakes(item.paragraph)) continue;
        if (produceItem(item)) break;
    }
    beginDelivery();
}

// Sets the records of one item and assembles its units; answers true when the item ends the request
// on its own (a section break).
bool CWordMLImporter::produceItem(const WalkItem& item) {
    const bool sectionChanged = current.section != nullptr && item.section != current.section &&
                                block->storyNumber == storykind::kMain;
    // A field or hyperlink never reaches into the next paragraph. A link spelt as a field ends at its
    // last run; should the walk have passed that, it ends here rather than never.
    if (item.paragraph != current.paragraph) {
        if (linkFieldOpen) closeLinkField();
        currentSimpleField = nullptr;
        currentHyperlink = nullptr;
        keptEnclosures = {};
    }
    current = item;
    std::int16_t breakCode = 0;
    if (sectionChanged) {
        // The item that opens a section is made afresh, without its table row.
        forgetBlockRecords();
        if (paragraphRecords != nullptr) paragraphRecords->valid = false;
        layParagraphStyles(item.paragraph, nullptr);
        xmlNode* section = findSectionNode(item.paragraph);
        breakCode = sectionBreakCode(section);
        laySectionRecord(section);
        applyParagraphProperties(item.paragraph);
    } else {
        setParagraphRecords(item);
    }
    if (item.paragraphIsEmpty || item.isLastRun) takeParagraphMark(item.paragraph);
    applyRunProperties(item.run);
    noteParagraphHook(item.paragraph);

    if (sectionChanged && breakCode == kSectionBreakAnswer) {
        // The break closes the section's last paragraph, which its own records have labelled already:
        // it never joins the list of the paragraph that opens the next section.
        block->rule.level = XLevel{};
        runUnits.push_back(storycode::kSectionBreak);
        // An empty paragraph that opens the section is used up by the break.
        if (!item.paragraphIsEmpty) replayPosition = true;
        return true;
    }
    if (item.cell != nullptr) block->rule.cellOfRow = 1;
    const xmlNode* nextParagraphCell = paragraphs->cellOfNextParagraph();
    if (item.paragraphIsEmpty) {
        closeEmptyParagraph(item, nextParagraphCell);
    } else {
        appendRunItem(item, nextParagraphCell);
    }
    return false;
}

// The records of the item before its run's properties: the paragraph's, made at its first run.
void CWordMLImporter::setParagraphRecords(const WalkItem& item) {
    if (paragraphRecords == nullptr) paragraphRecords = std::make_unique<ParagraphRecords>();
    ParagraphRecords& kept = *paragraphRecords;
    if (kept.valid && kept.paragraph == item.paragraph && kept.section == item.section && kept.row == item.row &&
        kept.cell == item.cell) {
        restoreParagraphRecords(kept);
        return;
    }
    const bool sameSection = kept.valid && kept.section == item.section;
    // Most paragraphs leave the section record as their section gave it: the block holds it still, but
    // for the run head the engine wrote.
    const bool sectionPageHeld = sameSection && kept.heldByBlock && kept.pageIsSectionPage;
    kept.valid = false;
    layParagraphStyles(item.paragraph, &item);
    if (sectionPageHeld) {
        copyRunHead(&block->page, kept.sectionPage);
    } else if (sameSection) {
        copyXPage(&block->page, &kept.sectionPage);
    } else {
        laySectionRecord(item.section);
        copyXPage(&kept.sectionPage, &block->page);
    }
    // The section record holds the section's own here; only a style's section part changes it after.
    const std::uint32_t mergesBefore = sectionRecordMerges;
    applyParagraphProperties(item.paragraph);
    if (item.cell != nullptr) dropAutomaticSpaceAtCellEdges(item.paragraph, &block->rule);
    kept.valid = true;
    kept.paragraph = item.paragraph;
    kept.section = item.section;
    kept.row = item.row;
    kept.cell = item.cell;
    kept.pageIsSectionPage = sectionRecordMerges == mergesBefore;
    if (!kept.pageIsSectionPage) copyXPage(&kept.page, &block->page);
    copyXRule(&kept.rule, &block->rule);
    copyXForm(&kept.form, &block->form);
    kept.heldByBlock = true;
}

const XPage& CWordMLImporter::ParagraphRecords::ownPage() const {
    return pageIsSectionPage ? sectionPage : page;
}

// The engine changes the records it is given: every run gets the paragraph's own again. The character
// record changes with every run and is copied whole; the section and paragraph records only when
// something besides the engine has written them since.
void CWordMLImporter::restoreParagraphRecords(ParagraphRecords& kept) {
    if (kept.heldByBlock) {
        copyRunHead(&block->page, kept.ownPage());
        copyRunHead(&block->rule, kept.rule);
    } else {
        copyXPage(&block->page, &kept.ownPage());
        copyXRule(&block->rule, &kept.rule);
        kept.heldByBlock = true;
    }
    copyXForm(&block->form, &kept.form);
}

void CWordMLImporter::forgetBlockRecords() {
    if (paragraphRecords != nullptr) paragraphRecords->heldByBlock = false;
}

// The paragraph's formatting is laid on as Word lays it: the document defaults, the table style of its
// row, then the chain of its own paragraph style (the default paragraph style when it names none) and
// last, read after this, its own properties. A style based on no other starts from the document
// defaults, not from the default style. The character records keep the default style under the table
// style. The section record is laySectionRecord's.
void CWordMLImporter::layParagraphStyles(xmlNode* paragraph, const WalkItem* rowItem) {
    const bool inRow = rowItem != nullptr && tableRows != nullptr && rowItem->row != nullptr;
    const bool namesStyle = namedParagraphStyle(paragraph) != nullptr;
    resetParagraphRecordDefaults(inRow || namesStyle ? ParagraphRuleStart::kDocumentDefaults
                                                     : ParagraphRuleStart::kDefaultStyle);
    if (rowItem != nullptr && tableRows != nullptr)
        tableRows->readRow(&block->rule, &block->form, rowItem->row, rowItem->cell);
    if (paragraphDefaults == nullptr || (!inRow && !namesStyle)) return;
    const char* defaultStyle = styles->defaultStyleId(styletype::kParagraph);
    if (!namesStyle && defaultStyle != nullptr) applyParagraphStyleChain(defaultStyle, nullptr, &block->rule, nullptr, 1);
}

// The section record a paragraph of the section starts from: the letter page, the document defaults, the
// default paragraph style's section part, then the section's own properties.
void CWordMLImporter::laySectionRecord(xmlNode* section) {
    resetSectionDefaults();
    layDefaultsOnPage();
    applySectionProperties(section);
}

namespace {

bool isBlock(const xmlNode* node) {
    return xmlIsElement(node, "w", "p") || xmlIsElement(node, "w", "tbl");
}

}  // namespace

// Automatic space is none above a cell's first paragraph and below its last, as Word and readers of
// web pages lay out a cell; written as automatic, readers would add it there.
void CWordMLImporter::dropAutomaticSpaceAtCellEdges(xmlNode* paragraph, XRule* rule) {
    bool first = true;
    for (const xmlNode* node = paragraph->prev; node != nullptr && first; node = node->prev) first = !isBlock(node);
    bool last = true;
    for (const xmlNode* node = paragraph->next; node != nullptr && last; node = node->next) last = !isBlock(node);
    if (first && rule->spaceBeforeUnit == kAutomaticSpacingUnit) {
        rule->spaceBefore = 0;
        rule->spaceBeforeUnit = 0;
    }
    if (last && rule->spaceAfterUnit == kAutomaticSpacingUnit) {
        rule->spaceAfter = 0;
        rule->spaceAfterUnit = 0;
    }
}

// The style the paragraph's properties name, when the style sheet holds it; the properties are read
// only where the paragraph reader reads them, and are kept for it (laidProperties).
const TStyle* CWordMLImporter::namedParagraphStyle(xmlNode* paragraph) {
    xmlNode* properties = readableParagraphProperties(paragraph);
    laidProperties = {paragraph, properties};
    if (properties == nullptr || styles == nullptr) return nullptr;
    xmlNode* style = properties->children;
    while (style != nullptr && !xmlIsElement(style, "w", "pStyle")) style = style->next;
    std::int16_t present = 0;
    const char* identifier = style != nullptr ? xmlGetAttrString(style, nullptr, "val", &present) : nullptr;
    return identifier != nullptr ? styles->findStyle(identifier) : nullptr;
}

// The paragraph's mark is drawn in the paragraph's character formatting under the mark's own run
// properties, never in its last run's: readers size and colour a list label and an empty line by it.
// Whether the mark is hidden, inserted or deleted stays the paragraph's, so that no reader joins two
// paragraphs the text keeps apart.
void CWordMLImporter::takeParagraphMark(xmlNode* paragraph) {
    copyXForm(&paragraphMark, &block->form);
    // A paragraph of a million runs and no properties is walked whole: Stop is asked on the way.
    xmlNode* properties = nullptr;
    for (xmlNode* child = paragraph != nullptr ? paragraph->children : nullptr; child != nullptr && properties == nullptr;
         child = child->next) {
        stepTreeWalkStopPoll(__LINE__, unit::kWordMLImport);
        if (xmlIsElement(child, "w", "pPr")) properties = child;
    }
    xmlNode* markProperties = properties != nullptr ? properties->children : nullptr;
    while (markProperties != nullptr && !xmlIsElement(markProperties, "w", "rPr")) markProperties = markProperties->next;
    if (markProperties == nullptr) return;
    readRunProperties(markProperties, &paragraphMark, nullptr, 0);
    paragraphMark.txtFace = (paragraphMark.txtFace & ~kFaceHidden) | (block->form.txtFace & kFaceHidden);
    paragraphMark.revision = block->form.revision;
}

// Whether the paragraph's mark is delivered as a run of its own: when it does not look like the run it
// would end, whatever marks their fields as stated. A run of nothing but the mark takes the run's
// records; but after the end of a link spelt as a field, which went out with the link's last run, the
// mark is alone only because the link's runs went before it, and it keeps its own look (a list's label
// would otherwise take the link's colour and underline).
bool CWordMLImporter::markStandsApart(bool afterLinkEnd) {
    if (runUnits.empty() && !afterLinkEnd) return false;
    XForm mark;
    copyXForm(&mark, &paragraphMark);
    mark.txtData = block->form.txtData;
    mark.uniqueBits = block->form.uniqueBits;
    std::memcpy(mark.changeBits, block->form.changeBits, sizeof mark.changeBits);
    // Records of the same bytes are equal field by field: most marks look like their run, told without
    // comparing the fields one by one.
    if (std::memcmp(&mark, &block->form, sizeof mark) == 0) return false;
    return !equalXForm(mark, block->form);
}

void CWordMLImporter::closeEmptyParagraph(const WalkItem& item, const xmlNode* nextParagraphCell) {
    bool lastOfRow = false;
    if (checkCellEnd(item.cell, nextParagraphCell, &lastOfRow)) {
        runUnits.push_back(storycode::kCellEnd);
        rowEndPending = lastOfRow;
    } else if (mainTree.shelf().firstHolderFrom(item.paragraph->children) == nullptr) {
        // A paragraph that only carries section properties gets no mark.
        copyXForm(&block->form, &paragraphMark);
        runUnits.push_back(storycode::kParagraphEnd);
    }
}

void CWordMLImporter::appendRunItem(const WalkItem& item, const xmlNode* nextParagraphCell) {
    // A marker (a bookmark, a comment range) is a run whose record says what it marks.
    bool marker = false;
    if (item.kind != 0) {
        runUnits.push_back(static_cast<char16_t>(item.kind));
        block->form.txtData = item.tag;
    } else if (isOfficeMath(item.run)) {
        // An equation is one run, in the character formatting of its first math run.
        if (readParagraphContent(item.run, enclosuresOf(item.run)) == 1) {
            applyRunProperties(firstOfficeMathRun(item.run));
            runUnits += officeMathUnits(item.run);
        }
    } else if (item.run == nullptr) {
        marker = !runUnits.empty();
    } else if (const RunEnclosures enclosures = enclosuresOf(item.run);
               readParagraphContent(item.run, enclosures) == 1) {
        // A simple field's result comes whole with the field's first run, and a Word 2003 revision
        // annotation's with the annotation; a run nested in a run is a run of its own, and so is a
        // picture that stands in a cell outside runs.
        if (enclosures.simpleField != nullptr) {
            readRunContent(enclosures.simpleField, true);
        } else if (xmlIsElement(item.run, "w", "r")) {
            readRunContent(item.run, false);
        } else if (isPictureContainer(item.run)) {
            readRunChild(item.run, false);
        } else {
            readRunContent(item.run, true);
        }
    } else {
        marker = !runUnits.empty();
    }
    const bool linkEnded = item.kind == 0 && closeEndedLink(item);
    if (!item.isLastRun) return;
    bool lastOfRow = false;
    char16_t endMark = 0;
    if (checkCellEnd(item.cell, nextParagraphCell, &lastOfRow)) {
        endMark = storycode::kCellEnd;
        rowEndPending = lastOfRow;
    } else if (item.kind == 0 && block->storyNumber != storykind::kFootnote &&
               block->storyNumber != storykind::kEndnote) {
        endMark = storycode::kParagraphEnd;
    }
    // The mark that ends a paragraph or cell after a marker comes as a run of its own, or the marker's
    // record would swallow it (a cell never closed, a bookmark name ending in a paragraph mark).
    if (marker || (endMark == storycode::kParagraphEnd && markStandsApart(linkEnded))) {
        pendingEndMark = endMark;
    } else if (endMark != 0) {
        runUnits.push_back(endMark);
    }
}

const RunEnclosures& CWordMLImporter::enclosuresOf(xmlNode* run) {
    const xmlNode* parent = run != nullptr ? run->parent : nullptr;
    if (parent == nullptr || parent != keptEnclosures.parent) keptEnclosures = {parent, RunEnclosures::of(run)};
    return keptEnclosures.enclosures;
}

// Document text never brings a control unit: units 1 to 31 are anchors in story text.
// One run may hold hundreds of megabytes of text: it is taken a piece at a time, with Stop asked between
// pieces. A piece never ends inside a character, so the pieces decode as the whole would.
// A piece of ASCII alone, most of a Latin document's text, is widened into the run where it stands.
void CWordMLImporter::appendText(std::string_view utf8) {
    constexpr std::size_t kPieceBytes = 1 << 20;
    // The text takes at most a unit a byte: room for it all at once, and for the mark that may end its
    // paragraph. Grown by doubling, a run of tens of megabytes went each time into fresh pages, copying what
    // it held (half a second that no poll can split) and faulting the pages in anew.
    constexpr std::size_t kRoomForEndMarks = 16;
    if (utf8.size() > kPieceBytes) runUnits.reserve(runUnits.size() + utf8.size() + kRoomForEndMarks);
    std::string_view rest(utf8);
    while (!rest.empty()) {
        std::size_t length = std::min(rest.size(), kPieceBytes);
        while (length < rest.size() && (static_cast<unsigned char>(rest[length]) & 0xC0) == 0x80) ++length;
        const std::string_view piece = rest.substr(0, length);
        const std::size_t start = runUnits.size();
        runUnits.resize(start + piece.size());
        if (!widenAscii(piece, runUnits.data() + start)) {
            runUnits.resize(start);
            std::u16string units = utf8ToUtf16String(piece);
            std::replace_if(units.begin(), units.end(), [](char16_t unit) { return unit < 0x20; }, u' ');
            runUnits += units;
        }
        rest.remove_prefix(length);
        if (!rest.empty()) raiseIfStopRequested(__LINE__, unit::kWordMLImport);
    }
}

void CWordMLImporter::appendRunUnit(char16_t unit) {
    if (storycode::isControl(unit) && unit != storycode::kTab && unit != storycode::kParagraphEnd) leaveFieldText();
    runUnits.push_back(unit);
}

void CWordMLImporter::leaveFieldText() {
    if (block->form.txtData != kFieldTextRun) return;
    closeStretch();
    block->form.txtData = 0;
    block->form.fieldType = 0;
}

void CWordMLImporter::closeStretch() {
    if (runUnits.empty()) return;
    RunStretch& stretch = stretches.emplace_back();
    stretch.units.swap(runUnits);
    copyXForm(&stretch.form, &block->form);
}

void CWordMLImporter::beginDelivery() {
    // A right-to-left paragraph trades left and right justification.
    if (block->rule.direction == 1) {
        forgetBlockRecords();
        if (block->rule.justification == 0) {
            block->rule.justification = 2;
        } else if (block->rule.justification == 2) {
            block->rule.justification = 0;
        }
    }
    if (stretches.empty()) {
        startStretch();
        return;
    }
    // Every stretch of the item shares its paragraph and section records.
    closeStretch();
    copyXRule(&pendingRule, &block->rule);
    copyXPage(&pendingPage, &block->page);
    deliverNextStretch();
}

void CWordMLImporter::deliverNextStretch() {
    RunStretch& next = stretches.front();
    copyXForm(&block->form, &next.form);
    copyXRule(&block->rule, &pendingRule);
    copyXPage(&block->page, &pendingPage);
    runUnits.swap(next.units);
    stretches.pop_front();
    startStretch();
}

// Delivers runUnits under the block's records, in pieces when they are too many for one answer.
void CWordMLImporter::startStretch() {
    // An East Asian hint only decides the characters the scripts share: plain ASCII always takes the
    // run's ASCII font, so a run of nothing else goes in under the ASCII hint. Kept, the hint would
    // set the whole run in the East Asian font.
    if (block->form.txtHint == kEastAsianHint && allAscii(runUnits)) block->form.txtHint = kAsciiHint;
    noteNamedLanguages(block->form);
    pending.swap(runUnits);
    runUnits.clear();
    pendingOffset = 0;
    // The block holds the run's records already: only the later pieces put them back, and the records
    // (the paragraph's alone is 11 KB) are kept only for a run too long for one piece.
    if (utf16CutPoint(std::u16string_view(pending), kDeliveryUnits) < pending.size()) {
        copyXForm(&pendingForm, &block->form);
        copyXRule(&pendingRule, &block->rule);
        copyXPage(&pendingPage, &block->page);
    }
    deliverUnits();
}

void CWordMLImporter::deliverPiece() {
    // The engine may change the records it stored; every piece of a run carries the run's own.
    copyXForm(&block->form, &pendingForm);
    copyXRule(&block->rule, &pendingRule);
    copyXPage(&block->page, &pendingPage);
    deliverUnits();
}

void CWordMLImporter::deliverUnits() {
    throwIfNull(block->textBuffer, __LINE__, unit::kWordMLImport);
    const std::size_t count = utf16CutPoint(std::u16string_view(pending).substr(pendingOffset), kDeliveryUnits);
    // The units go as the document holds them, right-to-left text too: its direction is the run's
    // language's, which every output states its own way, never controls added to the text.
    const char16_t* units = pending.data() + pendingOffset;
    std::copy(units, units + count, block->textBuffer);
    block->textLength = static_cast<std::int32_t>(count);
    pendingOffset += count;
    if (pendingOffset >= pending.size()) {
        pending.clear();
        pendingOffset = 0;
    }
    block->selector = request::kAnswerYes;
}
