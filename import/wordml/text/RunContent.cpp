// What a run element holds, in the order it holds it: text, tabs, breaks, hyphens, symbols, field
// characters and instructions, note and comment marks, pictures. Every child is delivered where it
// stands, whatever stands beside it: a run of text, a tab and more text (which many writers make of
// "a\tb") reads as written.
//
// Most children are units of the run's own record. A child that needs a record of its own (a picture,
// a symbol in its font, a field's start with its data, a reference that hides its mark, a comment's
// information) stands apart as a stretch between the text before and after it (TextRunProducer.cpp).
#include <cctype>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/FieldMask.h"
#include "import/wordml/annotations/AnnotationComments.h"
#include "import/wordml/CWordMLImporter.h"
#include "import/wordml/text/CustomNoteMarks.h"
#include "import/wordml/WordMLParsing.h"
#include "import/wordml/properties/XFormBits.h"
#include "model/tables/CFontArray.h"
#include "model/story/StoryKinds.h"
#include "model/params/XParamBlock.h"
#include "package/xml/StoppableXmlRead.h"
#include "package/xml/XmlElementSearch.h"
#include "package/xml/XmlNodeHelpers.h"
#include "foundation/text/NameCompare.h"

namespace {

constexpr std::int32_t kNoReferenceMark = 1;
constexpr std::int16_t kSymbolHint = 2;
constexpr std::int16_t kSymbolCharset = 2;
constexpr std::int16_t kComplexField = 2;
constexpr std::size_t kMaxInstructionBytes = 10239;

// The break's code: page 7, column 6, text wrapping (or no type) 5; 0 for any other type.
char16_t breakCode(const xmlNode* element) {
    std::int16_t present = 0;
    const char* type = xmlGetAttrString(element, nullptr, "type", &present);
    if (type == nullptr) return storycode::kLineBreak;
    if (compareNames(type, "page") == 0) return storycode::kPageBreak;
    if (compareNames(type, "column") == 0) return storycode::kColumnBreak;
    if (compareNames(type, "textwrapping") == 0) return storycode::kLineBreak;
    return 0;
}

// The "char" value's first four hexadecimal digits, of either case; 0 without digits.
std::uint32_t symbolCode(const char* text) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4 && text != nullptr && std::isxdigit(static_cast<unsigned char>(text[i])); ++i) {
        const char digit = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
        value = value * 16 + static_cast<std::uint32_t>(digit <= '9' ? digit - '0' : digit - 'A' + 10);
    }
    return value;
}

// Codes F000 to F0FF name a character of a symbol font by its own 8-bit code (F04A is 0x4A in the
// font); any other code is the Unicode character itself.
bool isSymbolFontCode(std::uint32_t code) {
    return code >= 0xF000 && code <= 0xF0FF;
}

// The one unit a child stands for where it needs nothing but its place; 0 for any other child.
char16_t plainCode(const xmlNode* child) {
    struct Row {
        XmlLocalName name;
        char16_t code;
    };
    // A carriage return ends the line, not the paragraph: read as a paragraph end it would split a list
    // item in two and number its second half.
    static constexpr Row kRows[] = {
        {"tab", storycode::kTab},
        {"ptab", storycode::kTab},
        {"cr", storycode::kLineBreak},
        {"noBreakHyphen", storycode::kNonBreakingHyphen},
        {"softHyphen", storycode::kOptionalHyphen},
        {"commentReference", storycode::kComment},
        {"endnote", storycode::kEndnoteReference},
        {"endnoteReference", storycode::kEndnoteReference},
    };
    for (const Row& row : kRows)
        if (xmlIsElement(child, "w", row.name)) return row.code;
    return 0;
}

// Children whose content is no text of the run: another story's (a text box, an inline note), binary
// data, a ruby's reading (only its base text stands in the line), or an instruction deleted with its
// field.
bool holdsNoRunText(const xmlNode* child) {
    return xmlIsElement(child, "w", "binData") || xmlIsElement(child, "w", "rt") ||
           xmlIsElement(child, "v", "textbox") || xmlIsElement(child, "w", "txbxContent") ||
           xmlIsElement(child, "w", "delInstrText") || xmlIsElement(child, "w", "rPr");
}

// A run's text without the white space at its ends: what Word reads of a text that does not ask for
// its spaces to be kept (xml:space="preserve").
std::string_view withoutOuterSpace(std::string_view text) {
    constexpr std::string_view kWhiteSpace = " \t\r\n";
    const std::size_t first = text.find_first_not_of(kWhiteSpace);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kWhiteSpace) - first + 1);
}

}  // namespace

// A font whose characters a symbol names by their 8-bit codes is a symbol font, whatever the font
// table said of its character set.
void CWordMLImporter::markSymbolFont(std::int16_t fontId) {
    if (XFont* font = block->fonts != nullptr ? block->fonts->findById(fontId) : nullptr) font->fontCharset = kSymbolCharset;
}

template <typename Mark>
void CWordMLImporter::standApart(Mark&& mark) {
    leaveFieldText();
    closeStretch();
    XForm run;
    copyXForm(&run, &block->form);
    mark();
    closeStretch();
    copyXForm(&block->form, &run);
}

void CWordMLImporter::readRunContent(xmlNode* run, bool withRuns) {
    for (xmlNode* child = run->children; child != nullptr; child = child->next) {
        if (child->type != XML_ELEMENT_NODE) continue;
        if (xmlIsElement(child, "w", "r") && !withRuns) continue;  // a run nested in a run is a run of its own
        // A run's text, most of its children, is no note reference.
        if (!xmlIsElement(child, "w", "t") && hasCustomMark(child)) {
            // The author's mark comes before its note, as readers take a note's mark (CustomNoteMarks.h).
            for (xmlNode* rest = child->next; rest != nullptr; rest = rest->next) {
                if (rest->type != XML_ELEMENT_NODE || (xmlIsElement(rest, "w", "r") && !withRuns)) continue;
                readRunChild(rest, withRuns);
            }
            readNoteReference(child);
            return;
        }
        readRunChild(child, withRuns);
    }
}

// A note's own mark: its automatic number, or the text of the author's mark that its reference carries.
void CWordMLImporter::readNoteMark(xmlNode* mark, char16_t code) {
    const std::optional<std::string> custom = customNoteMarks.markOfNoteAround(mark, mainTree.root(), mainTree.census());
    if (custom) {
        appendText(*custom);
        return;
    }
    appendRunUnit(code);
}

void CWordMLImporter::readRunChild(xmlNode* child, bool withRuns) {
    // The run's properties, read with its records, are no content: told first, as most runs have them.
    if (xmlIsElement(child, "w", "rPr")) return;
    if (xmlIsElement(child, "w", "t") || xmlIsElement(child, "w", "delText")) {
        const bool keepsSpaces = xmlKeepsSpaces(child);
        if (const std::optional<std::string_view> text = soleTextContent(child)) {
            appendText(keepsSpaces ? *text : withoutOuterSpace(*text));
        } else {
            const std::string whole = runTextContent(child);
            appendText(keepsSpaces ? whole : withoutOuterSpace(whole));
        }
    } else if (xmlIsElement(child, "w", "footnoteRef") || xmlIsElement(child, "w", "endnoteRef")) {
        readNoteMark(child, xmlIsElement(child, "w", "footnoteRef") ? storycode::kFootnoteMark : storycode::kEndnoteMark);
    } else if (const char16_t code = plainCode(child)) {
        appendRunUnit(code);
    } else if (xmlIsElement(child, "w", "br")) {
        if (const char16_t breakUnit = breakCode(child)) appendRunUnit(breakUnit);
    } else if (xmlIsElement(child, "w", "instrText")) {
        const std::string instruction = runTextContent(child);
        if (instruction.size() <= kMaxInstructionBytes) appendText(instruction);
    } else if (xmlIsElement(child, "w", "annotationRef")) {
        if (block->storyNumber == storykind::kComment) {
            standApart([&] { readCommentInformation(child); });
        } else {
            appendRunUnit(storycode::kComment);
        }
    } else if (isAnnotationComment(child)) {
        // A Word 2003 comment stands in its run; its content is the comment's story, not run text. Its
        // author and date travel with the story, so the run is a plain mark, no annotation itself.
        appendRunUnit(storycode::kComment);
    } else if (xmlIsElement(child, "w", "footnote") || xmlIsElement(child, "w", "footnoteReference")) {
        readNoteReference(child);
    } else if (xmlIsElement(child, "w", "sym")) {
        readSymbol(child);
    } else if (isPictureContainer(child)) {
        standApart([&] { importPicture(child); });
    } else if (xmlIsElement(child, "w", "fldChar")) {
        readFieldCharacter(child);
    } else if (!holdsNoRunText(child)) {
        // Any other element (a wrapper some writers put around text, an alternate content's fallback) is
        // read for what it holds, in its place.
        readRunContent(child, withRuns);
    }
}

// A footnote reference (an inline note in Word 2003 documents, whose text is the note's story) or an
// endnote reference. One followed by the author's own mark writes no number: its record says so.
void CWordMLImporter::readNoteReference(xmlNode* reference) {
    const bool endnote = xmlIsElement(reference, "w", "endnoteReference") || xmlIsElement(reference, "w", "endnote");
    const char16_t code = endnote ? storycode::kEndnoteReference : storycode::kFootnoteReference;
    if (!hasCustomMark(reference)) {
        appendRunUnit(code);
        return;
    }
    customNoteMarks.noteReference(reference);
    standApart([&] {
        runUnits.push_back(code);
        block->form.txtData = kNoReferenceMark;
    });
}

void CWordMLImporter::readSymbol(xmlNode* symbol) {
    std::int16_t present = 0;
    const std::uint32_t code = symbolCode(xmlGetAttrString(symbol, nullptr, "char", &present));
    const auto unit = static_cast<char16_t>(isSymbolFontCode(code) ? code & 0xFF : code);
    // A symbol below 0x20 would be read as an anchor: it is left out.
    if (unit < 0x20) return;
    const char* font = xmlGetAttrString(symbol, nullptr, "font", &present);
    if (font == nullptr) {
        runUnits.push_back(unit);
        return;
    }
    const std::string name(font);
    standApart([&] {
        block->form.txtHint = kSymbolHint;
        block->form.txtFontHAnsi = findFont(name.c_str());
        if (isSymbolFontCode(code)) markSymbolFont(block->form.txtFontHAnsi);
        runUnits.push_back(unit);
    });
}

// A complex field's characters: its start carries the field's data and form field in its record; the
// separator and end are marks in place. Another type is nothing.
void CWordMLImporter::readFieldCharacter(xmlNode* character) {
    std::int16_t present = 0;
    const char* type = xmlGetAttrString(character, nullptr, "fldCharType", &present);
    if (type == nullptr) return;
    if (compareNames(type, "begin") == 0) {
        standApart([&] {
            block->form.fieldType = kComplexField;
            setMaskBit(block->form.changeBits, xformbit::kFieldType);
            readFieldData(character);
            readFormField(character);
            runUnits.push_back(storycode::kFieldStart);
        });
    } else if (compareNames(type, "separate") == 0) {
        appendRunUnit(storycode::kFieldSeparator);
    } else if (compareNames(type, "end") == 0) {
        appendRunUnit(storycode::kFieldEnd);
    }
}

// A link that a field-text run cannot carry (ParagraphContent.cpp) opens as a complex field does: the
// start, the instruction as text, the separator. Its runs follow as the field's result, each in its own
// record. The codes take the paragraph's own character record, not the first run's: readers of the RTF
// set a field's result inside the group of the run that starts it, so every property of that run which a
// later run lacks (a bold first word) would spread over the whole link. A revision around the link
// marks them too.
void CWordMLImporter::openLinkField(const std::string& instruction) {
    leaveFieldText();
    closeStretch();
    XForm run;
    copyXForm(&run, &block->form);
    const ParagraphRecords* kept = paragraphRecords.get();
    if (kept != nullptr && kept->valid && kept->paragraph == current.paragraph) {
        copyXForm(&block->form, &kept->form);
        block->form.revision = run.revision;
        if (testMaskBit(run.changeBits, xformbit::kRevision)) setMaskBit(block->form.changeBits, xformbit::kRevision);
    }
    block->form.fieldType = kComplexField;
    setMaskBit(block->form.changeBits, xformbit::kFieldType);
    runUnits.push_back(storycode::kFieldStart);
    closeStretch();
    block->form.fieldType = 0;
    appendText(instruction);
    runUnits.push_back(storycode::kFieldSeparator);
    closeStretch();
    copyXForm(&block->form, &run);
    linkFieldOpen = true;
}

// The end stands apart: the run before it may be a marker, whose record is no run of text.
void CWordMLImporter::closeLinkField() {
    standApart([&] {
        block->form.txtData = 0;
        block->form.fieldType = 0;
        runUnits.push_back(storycode::kFieldEnd);
    });
    linkFieldOpen = false;
}
