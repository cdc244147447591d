// What surrounds a run and what stands beside it in a paragraph: simple fields and hyperlinks become
// fields, revision wrappers mark the run, bookmarks and comment ranges become runs of their own.
//
//   simple field     "instr" '{' result         txtData 20, fieldType 1, field data
//   hyperlink of one run of text alone
//                    HYPERLINK "target"\l "anchor" '{' the run's text       txtData 20
//   any other hyperlink
//                    unit 20 (fieldType 2), the instruction, unit 21, every run of the link, unit 22
//   bookmark start   the name                   txtData 28, uniqueBits the element's tag
//   bookmark end     the name of the bookmark it ends, or unit 29 when its start is unknown
//                                               txtData 29, uniqueBits the element's tag
//   comment range    unit 25                    txtData 30 (start) / 31 (end), revision.id the comment id
//
// A field or hyperlink delivers its instruction once, with its first run: later runs of the same element
// see it as current. A field-text run carries the element's own tag, so the story never joins it to the
// run before: two links with nothing between them stay two field runs, each with its own result. A
// field-text run holds one record and no anchor, so a link of several runs (Word splits link text at
// every revision id, proofing mark or bold word), or of a picture, tab, break, symbol or field, is
// spelt as a complex field is: its start, instruction and separator come before its first run and its
// end after its last, and its result holds every run in its own formatting. Instructions, targets and
// names are UTF-8 and decoded as such. A brace inside a field-text run's instruction is kept with a
// backslash before it, so it never ends the instruction.
#include <string>
#include <string_view>

#include "foundation/FieldMask.h"
#include "import/wordml/CWordMLImporter.h"
#include "import/wordml/annotations/CommentIds.h"
#include "import/wordml/annotations/RevisionAnnotations.h"
#include "import/wordml/properties/ValueVocabularies.h"
#include "import/wordml/properties/XFormBits.h"
#include "model/params/XParamBlock.h"
#include "model/story/BookmarkRuns.h"
#include "model/story/StoryKinds.h"
#include "package/xml/XmlElementSearch.h"
#include "package/xml/XmlNodeHelpers.h"

namespace {

constexpr std::int32_t kFieldRun = 20;
constexpr std::int32_t kCommentRangeStart = 30;
constexpr std::int32_t kCommentRangeEnd = 31;
constexpr char16_t kBookmarkEndUnit = 29;
constexpr std::int16_t kSimpleField = 1;
constexpr std::int16_t kDeletion = 1;
constexpr std::int16_t kInsertion = 2;
constexpr std::int16_t kFormatting = 3;
constexpr std::int16_t kCommentRevision = 5;

// The instruction as the field run keeps it: a brace of its own gets a backslash before it, so the
// '{' that follows the instruction is the only one without, and an instruction that ends with a
// backslash gets a blank after it (a field ignores it), so that backslash does not take the '{'.
std::string storedInstruction(std::string_view instruction) {
    std::string stored;
    stored.reserve(instruction.size() + 1);
    for (char byte : instruction) {
        if (byte == '{') stored += '\\';
        stored += byte;
    }
    if (!stored.empty() && stored.back() == '\\') stored += ' ';
    return stored;
}

bool isBookmarkElement(const xmlNode* node) {
    return xmlIsElement(node, "w", "bookmarkStart") || xmlIsElement(node, "w", "bookmarkEnd");
}

bool countTextRuns(const xmlNode* node, int& runs);

// Counts a run that holds text alone (its properties, its text, the marks that deliver nothing, a ruby
// whose base is such runs) and the runs some writers nest in it; answers false at any other content. A
// run is counted as the walk takes it (TParagraph.cpp): one that holds nested runs only for text of its
// own beside them.
bool countTextRun(const xmlNode* run, int& runs) {
    bool text = false;
    bool nested = false;
    for (const xmlNode* child = run->children; child != nullptr; child = child->next) {
        if (child->type != XML_ELEMENT_NODE || xmlIsElement(child, "w", "rPr")) continue;
        if (xmlIsElement(child, "w", "r")) {
            if (!countTextRun(child, runs)) return false;
            nested = true;
        } else if (xmlIsElement(child, "w", "ruby")) {
            if (!countTextRuns(child, runs)) return false;
            nested = true;
        } else if (xmlIsElement(child, "w", "t") || xmlIsElement(child, "w", "delText") ||
                   xmlIsElement(child, "w", "lastRenderedPageBreak")) {
            text = true;
        } else {
            return false;
        }
    }
    if (text || !nested) ++runs;
    return true;
}

// Counts the runs below the node as the walk takes them, an equation or a revision annotation as one;
// answers false at anything a field-text run cannot hold: a run of more than text, a simple field, a
// comment range, another annotation. A ruby's reading is no text of the line.
bool countTextRuns(const xmlNode* node, int& runs) {
    for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
        if (child->type != XML_ELEMENT_NODE || isBookmarkElement(child) || xmlIsElement(child, "w", "rt")) continue;
        if (xmlIsElement(child, "w", "r")) {
            if (!countTextRun(child, runs)) return false;
        } else if (xmlIsElement(child, "m", "oMath")) {
            ++runs;
        } else if (xmlIsElement(child, "aml", "annotation")) {
            int inside = 0;
            if (!isRevisionAnnotation(child) || !countTextRuns(child, inside)) return false;
            ++runs;
        } else if (xmlIsElement(child, "w", "fldSimple") || xmlIsElement(child, "w", "commentRangeStart") ||
                   xmlIsElement(child, "w", "commentRangeEnd")) {
            return false;
        } else if (!countTextRuns(child, runs)) {
            return false;
        }
    }
    return true;
}

// Whether the link's field-text run carries all of it: one run of text alone.
bool holdsOneTextRun(const xmlNode* link) {
    int runs = 0;
    return countTextRuns(link, runs) && runs == 1;
}

bool isCommentAnnotation(const xmlNode* node) {
    std::int16_t present = 0;
    return xmlIsElement(node, "aml", "annotation") &&
           lookupAnnotationType(xmlGetAttrString(node, nullptr, "type", &present)) == kCommentRevision;
}

}  // namespace

// A link opens before a simple field inside it: the link's start and instruction stand before the
// field's run.
std::int16_t CWordMLImporter::readParagraphContent(xmlNode* run, const RunEnclosures& enclosures) {
    if (enclosures.deletion != nullptr) {
        readRevision(enclosures.deletion, &block->form.revision, kDeletion);
        setMaskBit(block->form.changeBits, xformbit::kRevision);
    }
    if (enclosures.insertion != nullptr) {
        readRevision(enclosures.insertion, &block->form.revision, kInsertion);
        setMaskBit(block->form.changeBits, xformbit::kRevision);
    }
    // A Word 2003 revision around a link is walked into: each of its runs carries the revision.
    if (xmlNode* annotation = enclosures.revisionAroundLink) {
        readRevision(annotation, &block->form.revision, -1);
        setMaskBit(block->form.changeBits, xformbit::kRevision);
    }
    readHyperlink(run, enclosures);
    std::int16_t answer = readSimpleField(enclosures.simpleField);
    if (readMarker(run, enclosures) == 0) answer = 0;
    return answer;
}

// Answers 0 when the field's text was delivered with an earlier run.
std::int16_t CWordMLImporter::readSimpleField(xmlNode* field) {
    if (field == nullptr) {
        currentSimpleField = nullptr;
        return 1;
    }
    if (field == currentSimpleField) return 0;
    std::int16_t present = 0;
    if (const char* instruction = xmlGetAttrString(field, nullptr, "instr", &present)) {
        appendText(storedInstruction(instruction));
        runUnits.push_back(u'{');
        block->form.txtData = kFieldRun;
        block->form.uniqueBits = tags.tagOf(field);
        block->form.fieldType = kSimpleField;
        setMaskBit(block->form.changeBits, xformbit::kFieldType);
    }
    readFieldData(field);
    currentSimpleField = field;
    return 1;
}

// A hyperlink opens with its first run; each hyperlink of a paragraph opens its own field, also when
// two follow each other directly. A bookmark inside the link is no run of it (the walk hands it out
// beside the link), so it neither opens the link nor takes its field-text run. A link inside a simple field is
// text of that field's result: a field-text run holds no field of its own.
void CWordMLImporter::readHyperlink(xmlNode* run, const RunEnclosures& enclosures) {
    xmlNode* link = enclosures.hyperlink;
    if (link != nullptr) {
        if (isBookmarkElement(run)) return;
        if (enclosures.fieldEnclosesLink) link = nullptr;
    }
    if (link == nullptr) {
        if (linkFieldOpen) closeLinkField();
        currentHyperlink = nullptr;
        return;
    }
    if (link == currentHyperlink) return;
    // A link spelt as a field ends at its last run; one still open here lost its last run to the walk.
    if (linkFieldOpen) closeLinkField();
    currentHyperlink = link;
    std::string instruction = "HYPERLINK ";
    std::string target;
    std::int16_t present = 0;
    if (xmlIsElement(link, "w", "hlink")) {
        if (const char* dest = xmlGetAttrString(link, nullptr, "dest", &present)) target = dest;
    } else if (const char* id = xmlGetAttrString(link, nullptr, "id", &present)) {
        target = relationshipTarget(link, std::string(id).c_str());
    }
    if (!target.empty()) instruction += "\"" + target + "\"";
    // Word 2003 names the anchor "bookmark".
    const char* anchor = xmlGetAttrString(link, nullptr, "anchor", &present);
    if (anchor == nullptr) anchor = xmlGetAttrString(link, nullptr, "bookmark", &present);
    if (anchor != nullptr) instruction += "\\l \"" + std::string(anchor) + "\"";
    if (!holdsOneTextRun(link)) {
        openLinkField(instruction);
        return;
    }
    appendText(storedInstruction(instruction));
    runUnits.push_back(u'{');
    block->form.txtData = kFieldRun;
    block->form.uniqueBits = tags.tagOf(link);
}

// The link spelt as a field ends with the item that is its last: the next run of the paragraph lies
// outside it, or none follows.
bool CWordMLImporter::closeEndedLink(const WalkItem& item) {
    if (!linkFieldOpen) return false;
    // A bookmark inside the link comes beside it (ParagraphRunWalk.h): the link ends before it.
    if (item.nextRun != nullptr && !isBookmarkElement(item.nextRun) &&
        enclosuresOf(item.nextRun).hyperlink == currentHyperlink)
        return false;
    closeLinkField();
    return true;
}

// A bookmark's start or end as a run of its own. Each carries its element's tag, so that bookmarks
// starting or ending at one place stay runs of their own rather than one run of their names joined.
// Answers 0 when the run is made.
std::int16_t CWordMLImporter::readBookmark(xmlNode* node, bool start) {
    std::int16_t present = 0;
    const char* found = xmlGetAttrString(node, nullptr, "id", &present);
    const std::string id = found != nullptr ? found : "";
    if (start) {
        const char* name = xmlGetAttrString(node, nullptr, "name", &present);
        if (name == nullptr) return 1;
        bookmarkNames.noteStart(id.c_str(), name);
        appendText(name);
        block->form.txtData = kBookmarkStartRun;
    } else {
        // An end whose start has not been met closes the bookmark opened last.
        const std::string* name = found != nullptr ? bookmarkNames.nameOf(id.c_str()) : nullptr;
        if (name != nullptr && !name->empty()) {
            appendText(*name);
        } else {
            runUnits.push_back(kBookmarkEndUnit);
        }
        block->form.txtData = kBookmarkEndRun;
    }
    block->form.uniqueBits = tags.tagOf(node);
    return 0;
}

// Bookmarks, comment ranges and annotations; answers 0 when the node is complete without its run content.
std::int16_t CWordMLImporter::readMarker(xmlNode* node, const RunEnclosures& enclosures) {
    std::int16_t present = 0;
    if (xmlIsElement(node, "aml", "annotation")) return readAnnotation(node);
    if (xmlIsElement(node, "w", "bookmarkStart")) return readBookmark(node, true);
    if (xmlIsElement(node, "w", "bookmarkEnd")) return readBookmark(node, false);
    const bool rangeStart = xmlIsElement(node, "w", "commentRangeStart") != 0;
    if (rangeStart || xmlIsElement(node, "w", "commentRangeEnd")) {
        if (block->storyNumber == storykind::kComment) return 1;
        runUnits.push_back(storycode::kSpecialCharacter);
        block->form.txtData = rangeStart ? kCommentRangeStart : kCommentRangeEnd;
        const std::int32_t id = xmlGetAttrInt(node, nullptr, "id", &present);
        block->form.revision.id = present != 0 ? id : kNoCommentId;
        return 0;
    }
    if (enclosures.annotationContent != nullptr && isCommentAnnotation(enclosures.annotationAroundContent)) {
        readRevision(node, &block->form.revision, -1);
        setMaskBit(block->form.changeBits, xformbit::kRevision);
    }
    return 1;
}

// A Word 2003 annotation among the runs: a revision around its runs, a bookmark, or a comment's mark.
std::int16_t CWordMLImporter::readAnnotation(xmlNode* annotation) {
    std::int16_t present = 0;
    const std::int32_t type = lookupAnnotationType(xmlGetAttrString(annotation, nullptr, "type", &present));
    if (type == kBookmarkStartRun) {
        if (readBookmark(annotation, true) == 0) return 0;
    } else if (type == kBookmarkEndRun) {
        return readBookmark(annotation, false);
    } else if (type == kCommentRevision) {
        // A comment among the runs is its mark, as one inside a run is: its content is the comment's
        // story, which the stories' order pairs with this mark, and never text of this paragraph.
        runUnits.push_back(storycode::kComment);
        return 0;
    } else if (type == kDeletion || type == kInsertion || type == kFormatting) {
        readRevision(annotation, &block->form.revision, -1);
        setMaskBit(block->form.changeBits, xformbit::kRevision);
    }
    return 1;
}
