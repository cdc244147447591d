#include "import/wordml/Word2003Signature.h"

#include <libxml/tree.h>

#include <algorithm>
#include <optional>
#include <string>

#include "foundation/text/NameCompare.h"
#include "package/xml/XmlTextStart.h"
#include "package/xml/XmlNamespaces.h"

namespace {

constexpr std::string_view kOfficeInstruction = "mso-application";
constexpr std::string_view kProgramAttribute = "progid";
constexpr std::string_view kWordProgram = "Word.Document";
constexpr const char* kRootName = "wordDocument";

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

// Whether an instruction (its text between "<?" and "?>") is mso-application naming Word's documents.
bool namesWordProgram(std::string_view instruction) {
    MarkupCursor cursor(instruction);
    if (cursor.takeName() != kOfficeInstruction) return false;
    for (;;) {
        cursor.skipSpace();
        if (cursor.atEnd()) return false;
        Attribute attribute;
        if (readAttribute(cursor, attribute) != Reading::whole) return false;
        if (attribute.name == kProgramAttribute) return attribute.value == kWordProgram;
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

// Whether the namespace the root's prefix is bound to is what the importer's "w" stands for.
bool isWordNamespace(std::string_view uri, std::string_view prefix) {
    const std::string href(uri);
    const std::string written(prefix);
    xmlNs binding{};
    binding.href = reinterpret_cast<const xmlChar*>(href.c_str());
    binding.prefix = prefix.empty() ? nullptr : reinterpret_cast<const xmlChar*>(written.c_str());
    return namespaceMatchesPrefix(&binding, "w");
}

// How far the root's start tag was read, and whether it is w:wordDocument, known once the tag has bound its
// name's prefix (a root has no element around it to bind one).
struct RootTagReading {
    Reading reading = Reading::whole;
    std::optional<bool> isWordDocument;
};

// Reads the root's start tag ("<" passed).
RootTagReading readRootTag(MarkupCursor& cursor) {
    const std::string_view name = cursor.takeName();
    if (cursor.atEnd()) return {Reading::cutShort, std::nullopt};
    if (name.empty()) return {Reading::notXml, std::nullopt};
    const std::size_t colon = name.find(':');
    const std::string_view prefix = colon == std::string_view::npos ? std::string_view() : name.substr(0, colon);
    const std::string_view localName = colon == std::string_view::npos ? name : name.substr(colon + 1);
    const std::string binding = prefix.empty() ? std::string("xmlns") : "xmlns:" + std::string(prefix);
    RootTagReading root;
    for (;;) {
        cursor.skipSpace();
        if (cursor.atEnd()) {
            root.reading = Reading::cutShort;
            return root;
        }
        if (cursor.startsWith("/")) {
            cursor.skip(1);
            if (cursor.atEnd()) root.reading = Reading::cutShort;
            else if (!cursor.startsWith(">")) root.reading = Reading::notXml;
            return root;
        }
        if (cursor.startsWith(">")) return root;
        Attribute attribute;
        root.reading = readAttribute(cursor, attribute);
        if (root.reading != Reading::whole) return root;
        if (attribute.name == binding)
            root.isWordDocument =
                isWordNamespace(attribute.value, prefix) && sameName(std::string(localName).c_str(), kRootName);
    }
}

// What the markup before the root has told so far.
struct PrologFindings {
    bool wordProgramNamed = false;  // an mso-application instruction named Word's documents
};

// Reads one piece of markup before the root at the cursor (white space passed); the answer once one is
// known.
std::optional<bool> readPrologPiece(MarkupCursor& cursor, PrologFindings& findings) {
    if (cursor.startsWith("<?")) {
        cursor.skip(2);
        const std::optional<std::string_view> instruction = cursor.takeThrough("?>");
        if (!instruction) return findings.wordProgramNamed;
        if (namesWordProgram(*instruction)) findings.wordProgramNamed = true;
        return std::nullopt;
    }
    if (cursor.startsWith("<!--")) {
        if (!cursor.takeThrough("-->")) return findings.wordProgramNamed;
        return std::nullopt;
    }
    if (cursor.startsWith("<!DOCTYPE")) {
        cursor.skip(std::string_view("<!DOCTYPE").size());
        if (skipDocumentType(cursor) != Reading::whole) return findings.wordProgramNamed;
        return std::nullopt;
    }
    if (!cursor.startsWith("<")) return false;
    cursor.skip(1);
    // A root whose prefix is never bound has no namespace, and is no w:wordDocument.
    const RootTagReading root = readRootTag(cursor);
    if (root.reading == Reading::cutShort) return root.isWordDocument.value_or(findings.wordProgramNamed);
    return root.isWordDocument.value_or(false);
}

}  // namespace

bool checkWord2003Start(std::string_view firstBytes) {
    const std::string_view head = firstBytes.substr(0, kWord2003SignatureBytes);
    const std::string markup = asciiMarkupOf(head, xmlTextStartOf(head));
    MarkupCursor cursor(markup);
    PrologFindings findings;
    for (;;) {
        cursor.skipSpace();
        if (cursor.atEnd()) return findings.wordProgramNamed;
        if (const std::optional<bool> answer = readPrologPiece(cursor, findings)) return *answer;
    }
}
