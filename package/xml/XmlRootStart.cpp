#include "package/xml/XmlRootStart.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "package/xml/XmlTextStart.h"

namespace {

constexpr std::string_view kOfficeInstruction = "mso-application";
constexpr std::string_view kProgramAttribute = "progid";

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Characters that end a name in markup. Any other may stand in one here (a name character that XML does
// not allow only makes a name this test never matches).
bool endsName(char c) {
    return isSpace(c) || c == '/' || c == '>' || c == '=' || c == '?' || c == '<' || c == '"' || c == '\'';
}

// A reading position in the markup before the root.
class MarkupCursor {
public:
    explicit MarkupCursor(std::string_view text) : text(text) {}

    bool atEnd() const { return at >= text.size(); }
    char next() const { return text[at]; }  // not at the end
    bool startsWith(std::string_view piece) const { return text.substr(at).starts_with(piece); }
    void skip(std::size_t count) { at = std::min(text.size(), at + count); }
    void skipSpace() {
        while (!atEnd() && isSpace(text[at])) ++at;
    }
    std::string_view takeName() {
        const std::size_t start = at;
        while (!atEnd() && !endsName(text[at])) ++at;
        return text.substr(start, at - start);
    }
    // The text up to the closing piece, the cursor then past it; none when the text ends first.
    std::optional<std::string_view> takeThrough(std::string_view closing) {
        const std::size_t end = text.find(closing, at);
        if (end == std::string_view::npos) {
            at = text.size();
            return std::nullopt;
        }
        const std::string_view inside = text.substr(at, end - at);
        at = end + closing.size();
        return inside;
    }

private:
    std::string_view text;
    std::size_t at = 0;
};

// How reading a piece of markup ended: whole, cut off by the end of the bytes, or not XML.
enum class Reading : std::uint8_t { whole, cutShort, notXml };

struct Attribute {
    std::string_view name;
    std::string_view value;
};

// name = "value" (or 'value'), in a start tag or an instruction that writes its data so.
Reading readAttribute(MarkupCursor& cursor, Attribute& attribute) {
    attribute.name = cursor.takeName();
    cursor.skipSpace();
    if (cursor.atEnd()) return Reading::cutShort;
    if (attribute.name.empty() || cursor.next() != '=') return Reading::notXml;
    cursor.skip(1);
    cursor.skipSpace();
    if (cursor.atEnd()) return Reading::cutShort;
    const char quote = cursor.next();
    if (quote != '"' && quote != '\'') return Reading::notXml;
    cursor.skip(1);
    const std::optional<std::string_view> value = cursor.takeThrough(std::string_view(&quote, 1));
    if (!value) return Reading::cutShort;
    attribute.value = *value;
    return Reading::whole;
}

// The program an mso-application instruction (its text between "<?" and "?>") names by its progid; none
// for any other instruction.
std::optional<std::string_view> namedProgram(std::string_view instruction) {
    MarkupCursor cursor(instruction);
    if (cursor.takeName() != kOfficeInstruction) return std::nullopt;
    for (;;) {
        cursor.skipSpace();
        if (cursor.atEnd()) return std::nullopt;
        Attribute attribute;
        if (readAttribute(cursor, attribute) != Reading::whole) return std::nullopt;
        if (attribute.name == kProgramAttribute) return attribute.value;
    }
}

// Steps over a document type declaration ("<!DOCTYPE" passed) to its closing '>', past quoted literals and
// an internal subset, whose declarations, comments and instructions may hold a '>' of their own.
Reading skipDocumentType(MarkupCursor& cursor) {
    bool inSubset = false;
    while (!cursor.atEnd()) {
        if (cursor.startsWith("<!--")) {
            if (!cursor.takeThrough("-->")) return Reading::cutShort;
            continue;
        }
        if (cursor.startsWith("<?")) {
            if (!cursor.takeThrough("?>")) return Reading::cutShort;
            continue;
        }
        const char c = cursor.next();
        cursor.skip(1);
        if (c == '"' || c == '\'') {
            if (!cursor.takeThrough(std::string_view(&c, 1))) return Reading::cutShort;
        } else if (c == '[') {
            inSubset = true;
        } else if (c == ']') {
            inSubset = false;
        } else if (c == '>' && !inSubset) {
            return Reading::whole;
        }
    }
    return Reading::cutShort;
}

// Reads the root's start tag ("<" passed) into the answer.
void readRootTag(MarkupCursor& cursor, XmlRootStart& root) {
    const std::string_view name = cursor.takeName();
    if (cursor.atEnd()) return;
    if (name.empty()) {
        root.sight = XmlRootSight::notXml;
        return;
    }
    const std::size_t colon = name.find(':');
    root.prefix = colon == std::string_view::npos ? std::string() : std::string(name.substr(0, colon));
    root.localName = std::string(colon == std::string_view::npos ? name : name.substr(colon + 1));
    const std::string binding = root.prefix.empty() ? std::string("xmlns") : "xmlns:" + root.prefix;
    bool bound = false;
    for (;;) {
        cursor.skipSpace();
        if (cursor.atEnd()) break;
        if (cursor.startsWith("/")) {
            cursor.skip(1);
            if (cursor.atEnd()) break;
            if (!cursor.startsWith(">")) {
                root.sight = bound ? XmlRootSight::bound : XmlRootSight::notXml;
                return;
            }
            root.sight = bound ? XmlRootSight::bound : XmlRootSight::unbound;
            return;
        }
        if (cursor.startsWith(">")) {
            root.sight = bound ? XmlRootSight::bound : XmlRootSight::unbound;
            return;
        }
        Attribute attribute;
        const Reading reading = readAttribute(cursor, attribute);
        if (reading == Reading::cutShort) break;
        if (reading == Reading::notXml) {
            root.sight = bound ? XmlRootSight::bound : XmlRootSight::notXml;
            return;
        }
        if (attribute.name == binding) {
            bound = true;
            root.namespaceUri = std::string(attribute.value);
        }
    }
    // Cut short inside the tag: a binding already read still tells the root.
    root.sight = bound ? XmlRootSight::bound : XmlRootSight::cutShort;
}

// Reads one piece of markup before the root at the cursor (white space passed); true once the root's
// sight is known.
bool readPrologPiece(MarkupCursor& cursor, XmlRootStart& root) {
    if (cursor.startsWith("<?")) {
        cursor.skip(2);
        const std::optional<std::string_view> instruction = cursor.takeThrough("?>");
        if (!instruction) return true;
        if (const std::optional<std::string_view> program = namedProgram(*instruction)) root.programs.emplace_back(*program);
        return false;
    }
    if (cursor.startsWith("<!--")) return !cursor.takeThrough("-->");
    if (cursor.startsWith("<!DOCTYPE")) {
        cursor.skip(std::string_view("<!DOCTYPE").size());
        return skipDocumentType(cursor) != Reading::whole;
    }
    if (!cursor.startsWith("<")) {
        root.sight = XmlRootSight::notXml;
        return true;
    }
    cursor.skip(1);
    readRootTag(cursor, root);
    return true;
}

}  // namespace

XmlRootStart xmlRootStartOf(std::string_view firstBytes) {
    const std::string markup = asciiMarkupOf(firstBytes, xmlTextStartOf(firstBytes));
    MarkupCursor cursor(markup);
    XmlRootStart root;
    for (;;) {
        cursor.skipSpace();
        if (cursor.atEnd()) return root;
        if (readPrologPiece(cursor, root)) return root;
    }
}
