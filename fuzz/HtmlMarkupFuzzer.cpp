// The markup walker's HTML dialect over any bytes, against libxml2's HTML parser on the same bytes, each read
// as the program reads an HTML text with no content type (HtmlCharset.h, StoppableXmlRead.h).
//
// - The attribute limit holds: the attribute counter refuses the text, for its attributes or its charset,
//   at one less than the most attributes the parser hands with one tag. On the texts whose every byte is
//   ASCII and no NUL, whose tags write each attribute name once and no name of 100 characters or more,
//   which have no html, head or body tag with attributes (the parser drops those it finds misplaced), and
//   which the walk reads one way (no end tag but its own first in a script or style, no instruction target
//   or document type name that starts past ASCII or runs 240 characters), the counter also admits the text
//   at that most.
// - The charset: on a text without a NUL that starts as bytes (not in an encoding its first bytes show, which
//   the program refuses) and that the walk reads one way, the charset a meta element declares
//   (htmlMetaCharsetOf) is the one the parser switches to itself when handed none, where that charset is
//   ASCII and holds no reference (which the parser would replace).
// A disagreement traps.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "package/xml/HtmlCharset.h"
#include "package/xml/MarkupUnits.h"
#include "package/xml/MarkupWalker.h"
#include "package/xml/XmlAttributeCounter.h"
#include "package/xml/XmlMarkupEncoding.h"
#include "package/xml/XmlTextStart.h"
#include "tests/support/HtmlParserCounts.h"

namespace {

using Excess = XmlAttributeCounter::Excess;

bool isPlainAscii(std::string_view text) {
    for (const char c : text)
        if (c == '\0' || static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// Whether the walk finds no construct the parser may read in two ways (MarkupWalker.h): the text has one
// reading, where the counter counts what the parser reads (with more than one, it counts the most of any).
bool readsOneWay(std::string_view text) {
    return visitMarkupUnits(text, MarkupReach::whole, [](const auto& units) {
        MarkupWalker walker(units, MarkupDialect::html);
        for (MarkupConstruct construct = walker.next(); construct.kind != MarkupKind::end; construct = walker.next())
            if (construct.ambiguous) return false;
        return true;
    });
}

// Whether each tag writes its attribute names once and none of 100 characters or more, and no html, head or
// body tag has attributes.
bool tagsAreExactlyCounted(std::string_view text) {
    return visitMarkupUnits(text, MarkupReach::whole, [](const auto& units) {
        MarkupWalker walker(units, MarkupDialect::html);
        for (MarkupConstruct construct = walker.next(); construct.kind != MarkupKind::end; construct = walker.next()) {
            if (construct.kind != MarkupKind::startTag) continue;
            if (construct.name.size() >= markupwalk::kLongestHtmlName) return false;
            const bool structural = walker.spanIs(construct.name, "html") || walker.spanIs(construct.name, "head") ||
                                    walker.spanIs(construct.name, "body");
            std::set<std::string> names;
            MarkupAttribute attribute;
            for (MarkupTagStep step = walker.nextInTag(attribute);
                 step == MarkupTagStep::attribute || step == MarkupTagStep::stray; step = walker.nextInTag(attribute)) {
                if (step != MarkupTagStep::attribute) continue;
                std::string name = walker.asciiOf(attribute.name);
                for (char& c : name) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
                if (structural || name.size() >= markupwalk::kLongestHtmlName || !names.insert(name).second)
                    return false;
            }
        }
        return true;
    });
}

bool admits(std::string_view text, const std::string& charset, int mostAttributes, Excess& why) {
    XmlAttributeCounter counter(text.data(), text.size(), MarkupDialect::html, mostAttributes, 0, charset.c_str());
    const bool admitted = counter.admitUpTo(text.size());
    why = counter.refusedFor();
    return admitted;
}

bool attributesAgree(std::string_view text) {
    const std::string charset = htmlCharsetToRead(text, "");
    const int parsed = testsupport::mostHtmlAttributes(text, charset);
    Excess why = Excess::none;
    const bool admittedAtTheMost = admits(text, charset, parsed, why);
    if (why == Excess::foreignEncoding) return true;  // refused whole
    if (parsed > 0 && admits(text, charset, parsed - 1, why)) return false;
    return admittedAtTheMost || !isPlainAscii(text) || !tagsAreExactlyCounted(text) || !readsOneWay(text);
}

bool charsetAgrees(std::string_view text) {
    if (text.find('\0') != std::string_view::npos ||
        xmlTextStartOf(text.substr(0, 4)).encoding != XmlTextEncoding::asciiBytes ||
        !foreignMarkupEncodingOf(text).empty() || !readsOneWay(text))
        return true;
    const std::optional<std::string> declared = htmlMetaCharsetOf(text);
    const std::optional<std::string> switched = testsupport::htmlCharsetSwitchedTo(text);
    const auto comparable = [](const std::optional<std::string>& charset) {
        return !charset || (charset->find('&') == std::string::npos && isPlainAscii(*charset));
    };
    if (!comparable(declared) || !comparable(switched)) return true;
    return declared == switched;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!attributesAgree(text)) __builtin_trap();
    if (!charsetAgrees(text)) __builtin_trap();
    return 0;
}
