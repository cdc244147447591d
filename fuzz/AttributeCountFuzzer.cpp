// The attribute counter over any bytes, against the parser library on the same bytes. Its declaration
// reader gives the encoding name the library takes from the text, on every text; and on a text the counter
// reads as it starts that the library reads whole (no entity declared or used, no namespace defaulted), the
// counter admits it at the most attributes the library finds on one tag and at the defaults it declares,
// and refuses it for that count at one less. A disagreement traps.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "package/xml/XmlAttributeCounter.h"
#include "package/xml/XmlMarkupEncoding.h"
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const testsupport::XmlParserCounts parser = testsupport::countWithParser(text);
    if (declaredXmlEncodingOf(text).value_or("") != parser.declaredEncoding) __builtin_trap();
    if (!foreignMarkupEncodingOf(text).empty()) return 0;
    if (!parser.wellFormed || parser.usesEntity || parser.defaultsNamespace) return 0;
    if (!countsAgree(text, parser)) __builtin_trap();
    return 0;
}
