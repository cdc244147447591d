/*
 * Flattens an equation tree into UTF-16 story text and finds the equation's first run.
 * officeMathUnits hands the equation to a MathTextWriter, whose writeChildren and writeElement
 * call each other down the tree; a table picks the writer for elements that need more than their
 * children's text. The writers append to one shared buffer, and some return to its tail to add
 * marks or a blank. Property elements and deleted content are skipped both in the writing and in
 * the run search. Line breaks around a displayed equation depend on what stands beside it in its
 * paragraph.
 */
#include "import/wordml/text/OfficeMath.h"

#include <cstring>
#include <string_view>

#include "foundation/encoding/Utf8Codec.h"
#include "foundation/text/TextBoundary.h"
#include "model/story/StoryKinds.h"
#include "package/xml/XmlElementSearch.h"
#include "package/xml/XmlNodeHelpers.h"

namespace {

// The XML reader refuses deeper documents; a tree from elsewhere stops here, keeping what it wrote.
constexpr int kMaxNesting = 256;

// These defaults apply only when the setting or its value is absent; an explicitly empty value
// writes no character.
constexpr char16_t kDefaultBegin = u'(';
constexpr char16_t kDefaultSeparator = u'|';
constexpr char16_t kDefaultEnd = u')';
constexpr char16_t kDefaultNaryOperator = u'\u222B';
constexpr char16_t kDefaultAccent = u'\u0302';
constexpr char16_t kDefaultGroupCharacter = u'\u23DF';
constexpr char16_t kOverline = u'\u0305';
constexpr char16_t kLowLine = u'\u0332';
constexpr char16_t kFractionSlash = u'/';
constexpr char16_t kCellSeparator = u' ';
constexpr char16_t kFunctionSpace = u' ';
// An argument that opens with one of these needs no blank after the function's name.
constexpr std::u16string_view kOpeningBrackets = u"([{|\u2016\u27E8\u2308\u230A ";

bool isElementNode(const xmlNode* node) {
    return node != nullptr && node->type == XML_ELEMENT_NODE;
}

// Property elements (m:dPr, m:rPr, w:rPr, m:ctrlPr ...) carry no text.
bool isPropertyElement(const xmlNode* node) {
    // The name is read without a type check, so callers pass elements only. Each prefix test
    // compares the node with its own name, so it really asks only whether the node belongs to m or
    // w.
    const std::size_t length = std::strlen(reinterpret_cast<const char*>(node->name));
    return length >= 2 && std::strcmp(reinterpret_cast<const char*>(node->name) + length - 2, "Pr") == 0 &&
           (xmlIsElementNamed(node, "m", reinterpret_cast<const char*>(node->name)) != 0 ||
            xmlIsElementNamed(node, "w", reinterpret_cast<const char*>(node->name)) != 0);
}

// Inserted or moved-in content has no such test and no rule of its own, so its children are
// written as usual.
bool isDeletedContent(const xmlNode* node) {
    return xmlIsElement(node, "w", "del") || xmlIsElement(node, "w", "moveFrom");
}

// This range includes the default accent and both bar lines, so writeBar recognises marks that
// nested accents and bars have already written.
bool isCombiningMark(char16_t unit) {
    return unit >= 0x0300 && unit <= 0x036F;
}

// A character setting of a property element (m:begChr, m:chr ...): absent, the default; an empty value,
// none; else the value's first character.
std::u16string propertyCharacter(const xmlNode* properties, const char* name, char16_t fallback) {
    xmlNode* setting = properties != nullptr ? xmlFindElement(properties->children, "m", name, 0) : nullptr;
    std::int16_t present = 0;
    const char* value = setting != nullptr ? xmlGetAttrString(setting, nullptr, "val", &present) : nullptr;
    if (value == nullptr) return std::u16string(1, fallback);
    const std::u16string units = utf8ToUtf16String(value);
    if (units.empty()) return {};
    // A character outside the basic plane takes two units; keeping both avoids leaving half a
    // surrogate pair in the text.
    const std::size_t length = isHighSurrogate(units[0]) && units.size() > 1 ? 2 : 1;
    std::u16string character = units.substr(0, length);
    if (character[0] < 0x20) character = u" ";
    return character;
}

// Returns the whole value. Unlike propertyCharacter, it gives the same empty string for an absent
// setting and an empty one.
std::u16string propertyValue(const xmlNode* properties, const char* name) {
    xmlNode* setting = properties != nullptr ? xmlFindElement(properties->children, "m", name, 0) : nullptr;
    std::int16_t present = 0;
    const char* value = setting != nullptr ? xmlGetAttrString(setting, nullptr, "val", &present) : nullptr;
    return value != nullptr ? utf8ToUtf16String(value) : std::u16string();
}

class MathTextWriter {
public:
    // Everything written so far, across all nesting levels. Writers that revise their own output
    // remember an index into it, since appending may move the storage.
    std::u16string units;

    void writeChildren(const xmlNode* node, int depth) {
        // Depth grows by at least one per element level, so this check ends the recursion; the
        // text already in the buffer is kept.
        if (depth > kMaxNesting) return;
        for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
            if (isElementNode(child)) writeElement(child, depth + 1);
        }
    }

private:
    using Writer = void (MathTextWriter::*)(const xmlNode*, int);
    struct ElementRule {
        const char* prefix;
        XmlLocalName name;
        Writer write;
    };
    static const ElementRule kRules[];

    void writeElement(const xmlNode* element, int depth);

    static const xmlNode* propertiesOf(const xmlNode* element, const char* name) {
        return xmlFindElement(element->children, "m", name, 0);
    }

    // Document text never brings a control unit: units 1 to 31 are anchors in story text.
    void writeText(const xmlNode* element, int) {
        // Only direct text and CDATA nodes count. Control units become blanks here, so a tab or
        // line break enters the buffer only through the writers that push the story codes
        // themselves.
        for (const xmlNode* child = element->children; child != nullptr; child = child->next) {
            if ((child->type != XML_TEXT_NODE && child->type != XML_CDATA_SECTION_NODE) || child->content == nullptr)
                continue;
            for (const char16_t unit : utf8ToUtf16String(reinterpret_cast<const char*>(child->content)))
                units.push_back(unit < 0x20 ? u' ' : unit);
        }
    }

    void writeTab(const xmlNode*, int) { units.push_back(storycode::kTab); }
    void writeLineBreak(const xmlNode*, int) { units.push_back(storycode::kLineBreak); }

    // With no properties, the arguments x and y give "(x|y)". The separator depends on the
    // argument's position, not on its text, so an empty first argument still gives "(|y)".
    void writeDelimiter(const xmlNode* element, int depth) {
        const xmlNode* properties = propertiesOf(element, "dPr");
        const std::u16string separator = propertyCharacter(properties, "sepChr", kDefaultSeparator);
        units += propertyCharacter(properties, "begChr", kDefaultBegin);
        bool first = true;
        for (const xmlNode* child = element->children; child != nullptr; child = child->next) {
            if (!xmlIsElement(child, "m", "e")) continue;
            if (!first) units += separator;
            first = false;
            writeChildren(child, depth);
        }
        units += propertyCharacter(properties, "endChr", kDefaultEnd);
    }

    // The operator goes first, then limits and operand follow in document order without
    // separators: a sum sign with i, n and x gives the sign followed by "inx". The property
    // element is met again among the children, but writeElement skips it.
    void writeNary(const xmlNode* element, int depth) {
        units += propertyCharacter(propertiesOf(element, "naryPr"), "chr", kDefaultNaryOperator);
        writeChildren(element, depth);
    }

    // The base must come first because a combining mark attaches to the character before it: x
    // with the default accent becomes x followed by U+0302.
    void writeAccent(const xmlNode* element, int depth) {
        writeChildren(element, depth);
        units += propertyCharacter(propertiesOf(element, "accPr"), "chr", kDefaultAccent);
    }

    void writeGroupCharacter(const xmlNode* element, int depth) {
        writeChildren(element, depth);
        units += propertyCharacter(propertiesOf(element, "groupChrPr"), "chr", kDefaultGroupCharacter);
    }

    // A combining mark after one character draws the line over that character only: every character of
    // the base gets one, so the line spans the base.
    void writeBar(const xmlNode* element, int depth) {
        // Only the exact value "top" draws the line above; an absent or different position draws
        // it below.
        const char16_t line = propertyValue(propertiesOf(element, "barPr"), "pos") == u"top" ? kOverline : kLowLine;
        // The base is written normally, then cut off the buffer and put back with its lines, so
        // text before the bar stays untouched. For a top bar, "ab" becomes a, U+0305, b, U+0305.
        const std::size_t start = units.size();
        writeChildren(element, depth);
        std::u16string base = units.substr(start);
        units.resize(start);
        for (std::size_t i = 0; i < base.size(); ++i) {
            const char16_t unit = base[i];
            units.push_back(unit);
            // Control units and stray leading marks get no line. A high surrogate waits for its
            // low half, which is handled in the next turn and gets the line, so the pair is never
            // split.
            if (unit < 0x20 || isCombiningMark(unit) || isHighSurrogate(unit)) continue;
            // Marks that already follow the character stay with it, under the line.
            while (i + 1 < base.size() && isCombiningMark(base[i + 1])) units.push_back(base[++i]);
            units.push_back(line);
        }
    }

    // Two passes put the name before the argument whatever their order in the tree; other children
    // are not written.
    void writeFunction(const xmlNode* element, int depth) {
        for (const xmlNode* child = element->children; child != nullptr; child = child->next) {
            if (xmlIsElement(child, "m", "fName")) writeChildren(child, depth);
        }
        const std::size_t nameEnd = units.size();
        for (const xmlNode* child = element->children; child != nullptr; child = child->next) {
            if (xmlIsElement(child, "m", "e")) writeChildren(child, depth);
        }
        // A blank separates name and argument unless one is already there or a bracket does the
        // job: "sin" and "x" give "sin x", while "sin" and "(x)" stay "sin(x)". The size checks
        // come first because either part may be empty, and then the index would fall outside the
        // buffer.
        const bool nameWritten = nameEnd > 0 && units[nameEnd - 1] != u' ';
        const bool argumentWritten = units.size() > nameEnd && kOpeningBrackets.find(units[nameEnd]) == std::u16string_view::npos;
        if (nameWritten && argumentWritten) units.insert(units.begin() + static_cast<std::ptrdiff_t>(nameEnd), kFunctionSpace);
    }

    void writeFraction(const xmlNode* element, int depth) {
        const std::u16string type = propertyValue(propertiesOf(element, "fPr"), "type");
        // For these two types the slash is pushed just before the denominator, so 1 over 2 reads
        // "1/2".
        const bool linear = type == u"lin" || type == u"skw";
        for (const xmlNode* child = element->children; child != nullptr; child = child->next) {
            if (xmlIsElement(child, "m", "den") && linear) units.push_back(kFractionSlash);
            if (isElementNode(child)) writeElement(child, depth + 1);
        }
    }

    // Rows are parted by line breaks and cells by blanks: a matrix of a, b over c, d gives "a b",
    // a line break, then "c d".
    void writeMatrix(const xmlNode* element, int depth) {
        writeLines(element, "mr", depth, &MathTextWriter::writeMatrixRow);
    }

    void writeMatrixRow(const xmlNode* row, int depth) {
        bool first = true;
        for (const xmlNode* cell = row->children; cell != nullptr; cell = cell->next) {
            if (!xmlIsElement(cell, "m", "e")) continue;
            if (!first) units.push_back(kCellSeparator);
            first = false;
            writeChildren(cell, depth + 1);
        }
    }

    void writeEquationArray(const xmlNode* element, int depth) {
        writeLines(element, "e", depth, &MathTextWriter::writeChildren);
    }

    // Each child of that name on a line of its own.
    void writeLines(const xmlNode* element, XmlLocalName name, int depth, Writer writeLine) {
        if (depth > kMaxNesting) return;
        // Breaks stand only between lines, with none before the first or after the last. An empty
        // line still counts, so the lines below it keep their place.
        bool first = true;
        for (const xmlNode* child = element->children; child != nullptr; child = child->next) {
            if (!xmlIsElement(child, "m", name)) continue;
            if (!first) units.push_back(storycode::kLineBreak);
            first = false;
            (this->*writeLine)(child, depth + 1);
        }
    }

    void writePhantom(const xmlNode* element, int depth) {
        const xmlNode* properties = propertiesOf(element, "phantPr");
        xmlNode* show = properties != nullptr ? xmlFindElement(properties->children, "m", "show", 0) : nullptr;
        // Only an explicit off value hides the content; without the setting the phantom is written
        // like any other element.
        if (show != nullptr && xmlIsValOn(show, "m", "show") == 0) return;
        writeChildren(element, depth);
    }
};

// The prefix and name pairs are all different, so the order of the rows does not matter. The table
// must stay above writeElement, whose loop needs the array's size, which the declaration in the
// class leaves open.
const MathTextWriter::ElementRule MathTextWriter::kRules[] = {
    {"m", "t", &MathTextWriter::writeText},
    {"w", "t", &MathTextWriter::writeText},
    {"w", "tab", &MathTextWriter::writeTab},
    {"w", "br", &MathTextWriter::writeLineBreak},
    {"m", "d", &MathTextWriter::writeDelimiter},
    {"m", "nary", &MathTextWriter::writeNary},
    {"m", "acc", &MathTextWriter::writeAccent},
    {"m", "groupChr", &MathTextWriter::writeGroupCharacter},
    {"m", "bar", &MathTextWriter::writeBar},
    {"m", "func", &MathTextWriter::writeFunction},
    {"m", "f", &MathTextWriter::writeFraction},
    {"m", "m", &MathTextWriter::writeMatrix},
    {"m", "eqArr", &MathTextWriter::writeEquationArray},
    {"m", "phant", &MathTextWriter::writePhantom},
};

void MathTextWriter::writeElement(const xmlNode* element, int depth) {
    if (isPropertyElement(element) || isDeletedContent(element)) return;
    for (const ElementRule& rule : kRules) {
        if (xmlIsElement(element, rule.prefix, rule.name)) {
            (this->*rule.write)(element, depth);
            return;
        }
    }
    // Elements without a rule, such as runs and scripts, contribute just their children's text: x
    // with the superscript 2 becomes "x2".
    writeChildren(element, depth);
}

bool isParagraph(const xmlNode* node) {
    return xmlIsElement(node, "w", "p") != 0;
}

bool holdsRunContent(const xmlNode* node) {
    // Paragraph properties are passed over whole, so nothing inside them counts as content beside
    // an equation. Bookmarks and other elements without a run or equation inside do not count
    // either.
    if (!isElementNode(node) || xmlIsElement(node, "w", "pPr")) return false;
    if (xmlIsElement(node, "w", "r") || xmlIsElement(node, "m", "oMath")) return true;
    for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
        if (holdsRunContent(child)) return true;
    }
    return false;
}

// Whether a run or an equation stands before (or after) the node in its paragraph, also outside the
// links and content controls around it.
bool runContentBeside(const xmlNode* node, bool before) {
    // Each round checks the siblings at one level and then climbs to the parent. Stopping at the
    // paragraph keeps the content of neighbouring paragraphs out of the answer.
    for (; node != nullptr && !isParagraph(node); node = node->parent) {
        for (const xmlNode* sibling = before ? node->prev : node->next; sibling != nullptr;
             sibling = before ? sibling->prev : sibling->next) {
            if (holdsRunContent(sibling)) return true;
        }
    }
    return false;
}

const xmlNode* siblingEquation(const xmlNode* equation, bool before) {
    for (const xmlNode* sibling = before ? equation->prev : equation->next; sibling != nullptr;
         sibling = before ? sibling->prev : sibling->next) {
        if (isOfficeMath(sibling)) return sibling;
    }
    return nullptr;
}

// Searches depth first, so the answer is the first run in document order. Wrappers such as
// fractions are entered, but property elements are not.
xmlNode* findFirstRun(xmlNode* node, int depth) {
    if (depth > kMaxNesting) return nullptr;
    for (xmlNode* child = node->children; child != nullptr; child = child->next) {
        if (!isElementNode(child) || isPropertyElement(child) || isDeletedContent(child)) continue;
        if (xmlIsElement(child, "m", "r") || xmlIsElement(child, "w", "r")) return child;
        if (xmlNode* run = findFirstRun(child, depth + 1)) return run;
    }
    return nullptr;
}

}  // namespace

bool isOfficeMath(const xmlNode* node) {
    return node != nullptr && xmlIsElement(node, "m", "oMath") != 0;
}

std::u16string officeMathUnits(const xmlNode* equation) {
    MathTextWriter writer;
    if (!isOfficeMath(equation)) return writer.units;
    // Only an equation in an oMathPara is displayed; an inline one gets no breaks.
    const bool display = xmlIsElement(equation->parent, "m", "oMathPara") != 0;
    if (display && (siblingEquation(equation, true) != nullptr || runContentBeside(equation->parent, true)))
        writer.units.push_back(storycode::kLineBreak);
    writer.writeChildren(equation, 0);
    // When another equation follows in the group, that one writes the break before itself, so
    // adding one here would double it. With text on both sides of a group holding A and B, A gets
    // a break before it, and B gets one before and one after. A group alone in its paragraph gets
    // no outer breaks.
    if (display && siblingEquation(equation, false) == nullptr && runContentBeside(equation->parent, false))
        writer.units.push_back(storycode::kLineBreak);
    return writer.units;
}

// The run still belongs to the document tree, so the caller must not free it. Null means that the
// node is no equation or that no run was found.
xmlNode* firstOfficeMathRun(xmlNode* equation) {
    return isOfficeMath(equation) ? findFirstRun(equation, 0) : nullptr;
}
