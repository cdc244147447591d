// Every kind of read of a document's XML (the tree, the events of a whole text, the parser fed in slices,
// and the events and slices of a text read from a stream in pieces, never held whole) takes and refuses
// the same texts for the same reasons: what the guards allow (text of any length, UTF-16,
// declarations nothing uses) reads in each, and what they refuse (too deep, too many attributes on one
// element, an entity used) is refused in each with the same kind and line, before the parser spends its
// time on it.
#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>

#include "foundation/encoding/Utf8Codec.h"
#include "package/xml/StoppableXmlRead.h"
#include "package/xml/XmlSliceParser.h"
#include "tests/support/EncodedText.h"
#include "tests/support/XmlTextBytes.h"

namespace {

using Kind = XmlReadRefusal::Kind;

std::string attributes(int count, const char* name = "a") {
    std::string text;
    // Appended piece by piece: g++ 12 warns falsely of an overlapping copy in `" " + std::string(...)`.
    for (int index = 0; index < count; ++index) {
        text += ' ';
        text += name;
        text += std::to_string(index);
        text += "=\"\"";
    }
    return text;
}

// An attribute-list declaration of `count` defaults for the element, one a line after its first.
std::string attributeDefaults(int count, const char* element = "r") {
    std::string text = "<!ATTLIST " + std::string(element);
    for (int index = 0; index < count; ++index) text += "\n d" + std::to_string(index) + " CDATA \"v\"";
    return text + ">";
}

// The text in UTF-16 of either byte order, with a byte order mark.
std::string utf16(const std::string& utf8, bool bigEndian) {
    return (bigEndian ? "\xFE\xFF" : "\xFF\xFE") + testsupport::utf16Bytes(utf8, !bigEndian);
}

struct Outcome {
    bool read = false;
    XmlReadRefusal refusal;
};

Outcome readAsTree(const std::string& text) {
    Outcome outcome;
    xmlDoc* document = readXmlStoppably(text.data(), static_cast<int>(text.size()), "part.xml",
                                        XML_PARSE_NOERROR | XML_PARSE_NOWARNING, &outcome.refusal);
    outcome.read = document != nullptr;
    xmlFreeDoc(document);
    return outcome;
}

xmlSAXHandler countingEvents() {
    xmlSAXHandler events{};
    events.initialized = XML_SAX2_MAGIC;
    events.startElementNs = [](void* context, const xmlChar*, const xmlChar*, const xmlChar*, int, const xmlChar**,
                               int, int, const xmlChar**) { ++*static_cast<int*>(XmlReadGuard::callerStateOf(context)); };
    return events;
}

Outcome readAsEvents(const std::string& text) {
    int elements = 0;
    const XmlEventRead read = readXmlEvents(text.data(), text.size(), countingEvents(), &elements);
    return {read.wellFormed && !read.refusal.refused() && elements > 0, read.refusal};
}

// Slices of one size, twice as long after one that held no start of an element, as a reader that takes
// its events a few at a time feeds them (WorksheetReader.cpp).
Outcome readInSlices(const std::string& text, std::size_t firstSlice) {
    int elements = 0;
    XmlSliceParser parser(text.data(), text.size(), countingEvents(), &elements);
    bool whole = true;
    for (std::size_t slice = firstSlice; whole && parser.parsed() < text.size();) {
        const int before = elements;
        whole = parser.parseUpTo(parser.parsed() + slice);
        slice = elements == before ? slice * 2 : firstSlice;
    }
    if (whole && text.empty()) whole = parser.parseUpTo(0);
    return {whole && elements > 0 && parser.error().empty(), parser.refusal()};
}

// The events of a text read from a stream that hands out `piece` bytes at a time.
Outcome readStreamedEvents(const std::string& text, std::int32_t piece) {
    int elements = 0;
    MemoryByteStream stream(text.data(), static_cast<std::int32_t>(text.size()), piece);
    const XmlEventRead read = readXmlEventsFromStream(stream, countingEvents(), &elements);
    return {read.wellFormed && !read.refusal.refused() && elements > 0, read.refusal};
}

// The slices of readInSlices, taken from a stream that hands out `piece` bytes at a time.
Outcome readStreamedSlices(const std::string& text, std::size_t firstSlice, std::int32_t piece) {
    int elements = 0;
    MemoryByteStream stream(text.data(), static_cast<std::int32_t>(text.size()), piece);
    XmlSliceParser parser(stream, countingEvents(), &elements);
    bool whole = true;
    for (std::size_t slice = firstSlice; whole && !parser.allHanded();) {
        const int before = elements;
        whole = parser.parseNext(slice);
        slice = elements == before ? slice * 2 : firstSlice;
    }
    return {whole && elements > 0 && parser.error().empty(), parser.refusal()};
}

struct GuardCase {
    const char* name;
    std::string text;
    Kind kind;  // none: every reader reads it
    std::int32_t line;
};

// A streamed text comes in pieces this small where it is short; a text of megabytes in pieces that
// still cut its every token (an odd size, about 16,000 of them), so it is not fed a few bytes at a time.
int streamedPiece(const std::string& text, int small) {
    constexpr std::size_t kSmallPiecesUpTo = std::size_t{1} << 16;
    if (text.size() <= kSmallPiecesUpTo) return small;
    return static_cast<int>(text.size() >> 14) | 1;
}

void expectEveryReader(const GuardCase& c) {
    SCOPED_TRACE(c.name);
    const Outcome outcomes[] = {readAsTree(c.text),
                                readAsEvents(c.text),
                                readInSlices(c.text, 3),
                                readInSlices(c.text, 16 * 1024),
                                readStreamedEvents(c.text, streamedPiece(c.text, 7)),
                                readStreamedEvents(c.text, INT32_MAX),
                                readStreamedSlices(c.text, 3, streamedPiece(c.text, 5)),
                                readStreamedSlices(c.text, 16 * 1024, INT32_MAX)};
    const char* readers[] = {"tree",
                             "events",
                             "3-byte slices",
                             "16 KB slices",
                             "events streamed in 7-byte pieces (larger for a long text)",
                             "events streamed",
                             "3-byte slices streamed in 5-byte pieces (larger for a long text)",
                             "16 KB slices streamed"};
    static_assert(std::size(outcomes) == std::size(readers));
    for (std::size_t index = 0; index < std::size(outcomes); ++index) {
        SCOPED_TRACE(readers[index]);
        EXPECT_EQ(outcomes[index].read, c.kind == Kind::none);
        EXPECT_EQ(outcomes[index].refusal.kind, c.kind);
        EXPECT_EQ(outcomes[index].refusal.line, c.line);
    }
}

// A text every reader takes, made only when its test runs: the longest are megabytes, and each is a test
// of its own so that they run side by side.
struct AllowedText {
    const char* name;   // the test's name
    const char* about;  // what the text holds, in the failure's trace
    std::string (*text)();
};

const std::string kManyEquals(3000, '=');
const char kCyrillic[] = "\xD0\x96\xD0\xB8\xD0\xB7\xD0\xBD\xD1\x8C";

const AllowedText kAllowedTexts[] = {
    {"Attributes1024", "1,024 attributes", [] { return "<r" + attributes(1024) + "/>"; }},
    {"NamespaceDeclarations1024", "1,024 namespace declarations",
     [] { return "<r" + attributes(1024, "xmlns:p") + "/>"; }},
    {"EqualsInValuesCommentsInstructionsAndCdata", "'=' in values, comments, instructions and CDATA",
     [] {
         return "<?pi " + kManyEquals + "?><!-- " + kManyEquals + " --><r a=\"" + kManyEquals + "\" b='>" + kManyEquals +
                "'><![CDATA[<e" + attributes(2000) + ">]]></r>";
     }},
    {"UnusedDeclaration", "a declaration nothing uses, ']' and '=' in its literal",
     [] { return "<!DOCTYPE r [<!-- ] --><!ENTITY e \"]>" + kManyEquals + "\"><?pi ]?>]><r" + attributes(10) + "/>"; }},
    {"CdataOf10000001Bytes", "a CDATA section of 10,000,001 bytes",
     [] { return "<r><![CDATA[" + std::string(10'000'001, 'x') + "]]></r>"; }},
    {"TwoAttributesOf9MiB", "two attributes of 9 MiB",
     [] {
         const std::string nineMebibytes(std::size_t{9} << 20, 'v');
         return "<r><row a=\"" + nineMebibytes + "\" b=\"" + nineMebibytes + "\"/></r>";
     }},
    {"Nested257Deep", "nested 257 deep", [] { return testsupport::nestedElements(257); }},
    {"Utf16LittleEndianDeclared", "UTF-16 LE with its declaration",
     [] { return utf16("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<r>" + std::string(kCyrillic) + "</r>", false); }},
    {"Utf16BigEndianAttributes1024", "UTF-16 BE, 1,024 attributes",
     [] { return utf16("<r" + attributes(1024) + "/>", true); }},
    {"Iso8859Attributes1024", "ISO-8859-1, 1,024 attributes",
     [] { return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r b=\"\xE9\"" + attributes(1023) + "/>"; }},
    {"Windows1252", "Windows-1252",
     [] { return std::string("<?xml version=\"1.0\" encoding=\"windows-1252\"?><r b=\"\x80\"/>"); }},
    {"AttributeDefaults32AndAttributesWithoutOne", "32 attribute defaults and attributes without one",
     [] {
         return "<!DOCTYPE r [<!ATTLIST r x CDATA #IMPLIED y (a|b) #REQUIRED>" + attributeDefaults(32) + "]><r/>";
     }},
};

class XmlReadGuardTakes : public ::testing::TestWithParam<AllowedText> {};

TEST_P(XmlReadGuardTakes, EveryReaderTakesWhatTheGuardsAllow) {
    const AllowedText& allowed = GetParam();
    expectEveryReader({allowed.about, allowed.text(), Kind::none, 0});
}

INSTANTIATE_TEST_SUITE_P(Allowed, XmlReadGuardTakes, ::testing::ValuesIn(kAllowedTexts),
                         [](const ::testing::TestParamInfo<AllowedText>& param) { return std::string(param.param.name); });

TEST(XmlReadGuard, EveryReaderRefusesWhatTheGuardsRefuse) {
    // A comment of many lines and dashes, of markup and '=' too, never two dashes in a row.
    std::string comment;
    for (int index = 0; index < 100000; ++index) comment += index % 7 == 0 ? "\n-x" : " -x <e a='1' b='2'/> ";
    const auto commentLines = static_cast<std::int32_t>(std::count(comment.begin(), comment.end(), '\n'));
    std::string longValues;
    for (int index = 0; index < 40; ++index) longValues += " v" + std::to_string(index) + "='" + std::string(5000, '=') + "'";
    const GuardCase cases[] = {
        {"1,025 attributes", "<r" + attributes(1025) + "/>", Kind::hasTooManyAttributes, 1},
        {"1,025 namespace declarations", "<r" + attributes(1025, "xmlns:p") + "/>", Kind::hasTooManyAttributes, 1},
        {"100,000 attributes, after a long text", "<r>\n<t>" + std::string(2'000'000, 't') + "</t>\n<e" +
                                                      attributes(100000) + "/></r>",
         Kind::hasTooManyAttributes, 3},
        {"UTF-16 LE, 1,025 attributes", utf16("<r>\n<e" + attributes(1025) + "/></r>", false), Kind::hasTooManyAttributes, 2},
        {"nested 258 deep", "<r>\n" + testsupport::nestedElements(257) + "</r>", Kind::nestsTooDeep, 2},
        {"a declared entity used", "<!DOCTYPE r [<!ENTITY e \"x\">]>\n<r>&e;</r>", Kind::usesDeclaredEntity, 2},
        {"an entity never declared", "<r>\n<c>&e;</c></r>", Kind::usesEntity, 2},
        {"33 attribute defaults", "<!DOCTYPE r [" + attributeDefaults(33) + "]>\n<r/>", Kind::declaresTooManyDefaults, 34},
        {"33 attribute defaults over two elements", "<!DOCTYPE r [<!ATTLIST r a CDATA 'v'>\n" + attributeDefaults(32, "e") +
                                                        "]><r/>",
         Kind::declaresTooManyDefaults, 34},
        {"UTF-7, 1,025 attributes", testsupport::declaredThenEncoded("UTF-7", "<r" + attributes(1025) + "/>"),
         Kind::hasForeignEncoding, 1},
        {"EBCDIC", testsupport::declaredThenEncoded("IBM037", "<r" + attributes(1025) + "/>"), Kind::hasForeignEncoding, 1},
        {"UTF-16LE declared over ASCII bytes", testsupport::declaredThenEncoded("UTF-16LE", "<r/>"),
         Kind::hasForeignEncoding, 1},
        {"UTF-32", testsupport::declaredThenEncoded("UTF-32LE", "<r/>"), Kind::hasForeignEncoding, 1},
        // Its first unit a NUL to the quick readers: no construct is read before the encoding is judged.
        {"UCS-4 told by its first bytes", std::string("\0\0\0<\0\0\0r\0\0\0/\0\0\0>", 16), Kind::hasForeignEncoding, 1},
        // A streamed reader passes over what a long comment holds, looking only for its end, and a long start
        // tag is counted whole however the pieces cut it.
        {"1,025 attributes after a long comment", "<r><!--" + comment + "-->\n\n<e" + attributes(1025) + "/></r>",
         Kind::hasTooManyAttributes, 3 + commentLines},
        {"1,025 attributes spread by long values", "<r>\n<e" + longValues + attributes(1025 - 40) + "/></r>",
         Kind::hasTooManyAttributes, 2},
    };
    for (const GuardCase& c : cases) expectEveryReader(c);
}

}  // namespace
