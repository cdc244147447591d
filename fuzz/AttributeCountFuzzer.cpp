// The quick readers of XML over any bytes (the markup walker's users: the attribute counter, the declaration
// reader, the element count, the root reader), against the parser library on the same bytes. The
// declaration reader gives the encoding name the library takes from the text, on every text. On a text the
// quick readers read as it starts that the library reads whole (no entity declared or used, no namespace
// defaulted): the counter admits it at the most attributes the library finds on one tag and at the
// defaults it declares, and refuses it for that count at one less; the element count of a text read as
// bytes is the number of elements the library reports, document type or none; and the root reader finds
// the library's root, its prefix and its namespace (where the library's names are ASCII and split into a
// prefix and a local part, the root is not in the xml prefix, and no reference or blank the library would
// replace stands in its namespace). On every text, the counter of a text that comes piece by piece
// (XmlStreamedAttributeCounter.h), given pieces of a size the input decides, admits or refuses it as the
// counter of the whole text does, for the same reason at the same line. A disagreement traps.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "package/xml/XmlAttributeCounter.h"
#include "package/xml/XmlMarkupEncoding.h"
#include "package/xml/XmlRootStart.h"
#include "package/xml/XmlStreamedAttributeCounter.h"
#include "package/xml/XmlTextStart.h"
#include "package/xml/XmlTreeMemory.h"
#include "tests/support/XmlParserCounts.h"

namespace {

using Excess = XmlAttributeCounter::Excess;

bool admits(std::string_view text, int mostAttributes, int mostDefaults, Excess& why) {
    XmlAttributeCounter counter(text.data(), text.size(), mostAttributes, mostDefaults);
    const bool admitted = counter.admitUpTo(text.size());
    why = counter.refusedFor();
    return admitted;
}

bool countsAgree(std::string_view text, const testsupport::XmlParserCounts& parser) {
    const int attributes = parser.mostAttributes;
    const int defaults = parser.defaults;
    Excess why = Excess::none;
    if (!admits(text, attributes, defaults, why)) return false;
    if (attributes > 0 && (admits(text, attributes - 1, defaults, why) || why != Excess::attributes)) return false;
    if (defaults > 0 && (admits(text, attributes, defaults - 1, why) || why != Excess::defaults)) return false;
    return true;
}

// Small limits, so that texts of a few tags are refused as often as admitted.
bool streamedCountAgrees(std::string_view text, std::size_t piece, int mostAttributes, int mostDefaults) {
    XmlAttributeCounter whole(text.data(), text.size(), mostAttributes, mostDefaults);
    const bool admitted = whole.admitUpTo(text.size());
    XmlStreamedAttributeCounter streamed(mostAttributes, mostDefaults);
    bool streamedAdmitted = true;
    for (std::size_t at = 0; streamedAdmitted; at += piece) {
        const bool last = at + piece >= text.size();
        streamedAdmitted = streamed.admitPiece(text.substr(std::min(at, text.size()), piece), last);
        if (last) break;
    }
    return streamedAdmitted == admitted && streamed.refusedFor() == whole.refusedFor() &&
           streamed.refusedLine() == whole.refusedLine() && streamed.foreignEncoding() == whole.foreignEncoding();
}

bool elementsAgree(std::string_view text, const testsupport::XmlParserCounts& parser) {
    if (xmlTextStartOf(text.substr(0, 4)).encoding != XmlTextEncoding::asciiBytes) return true;
    return countedXmlElements(text.data(), text.size()) == parser.elements;
}

bool isAscii(const std::string& text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

bool rootAgrees(std::string_view text, const testsupport::XmlParserCounts& parser) {
    // A name the library cannot split into prefix and local part it keeps whole as the local part.
    if (!parser.sawRoot || !isAscii(parser.rootPrefix + parser.rootLocalName + parser.rootNamespace) ||
        parser.rootPrefix == "xml" || parser.rootLocalName.find(':') != std::string::npos)
        return true;
    const XmlRootStart root = xmlRootStartOf(text);
    if (root.namespaceUri.find_first_of("&\t\n\r") != std::string::npos) return true;
    if (root.sight != XmlRootSight::bound && root.sight != XmlRootSight::unbound) return false;
    const std::string walkedNamespace = root.sight == XmlRootSight::bound ? root.namespaceUri : "";
    return root.prefix == parser.rootPrefix && root.localName == parser.rootLocalName &&
           walkedNamespace == parser.rootNamespace;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::size_t piece = size > 0 ? 1 + data[0] % 13 : 1;
    if (!streamedCountAgrees(text, piece, 3, 2) || !streamedCountAgrees(text, piece, 1024, 32)) __builtin_trap();
    const testsupport::XmlParserCounts parser = testsupport::countWithParser(text);
    if (declaredXmlEncodingOf(text).value_or("") != parser.declaredEncoding) __builtin_trap();
    if (!foreignMarkupEncodingOf(text).empty()) return 0;
    if (!parser.wellFormed || parser.usesEntity || parser.defaultsNamespace) return 0;
    if (!countsAgree(text, parser)) __builtin_trap();
    if (!elementsAgree(text, parser)) __builtin_trap();
    if (!rootAgrees(text, parser)) __builtin_trap();
    return 0;
}
