#include "package/xml/HtmlCharset.h"

#include "package/xml/MarkupUnits.h"
#include "package/xml/MarkupWalker.h"
#include "package/xml/XmlTextStart.h"

namespace {

// The attributes of one meta element that can declare a charset, each the first of its name (the parser
// keeps no later one of a name).
struct MetaCharsetAttributes {
    bool seenCharset = false;
    bool seenHttpEquiv = false;
    bool seenContent = false;
    bool contentType = false;  // http-equiv="Content-Type"
    std::optional<std::string> charset;
    std::optional<std::string> content;
};

std::string withoutLeadingMetaSpaces(std::string value) {
    std::size_t start = 0;
    while (start < value.size() && (value[start] == ' ' || value[start] == '\t')) ++start;
    return value.substr(start);
}

char lowerMetaAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::size_t findInMetaAnyCase(const std::string& text, std::string_view wanted) {
    for (std::size_t at = 0; at + wanted.size() <= text.size(); ++at) {
        std::size_t matched = 0;
        while (matched < wanted.size() && lowerMetaAscii(text[at + matched]) == wanted[matched]) ++matched;
        if (matched == wanted.size()) return at;
    }
    return std::string::npos;
}

// The charset a content attribute's value names: after "charset" and '=' (with a blank after "charset",
// after the value's first '='); none without one.
std::optional<std::string> charsetInContent(const std::string& content) {
    std::size_t at = findInMetaAnyCase(content, "charset");
    if (at == std::string::npos) return std::nullopt;
    at += 7;
    if (at < content.size() && markupwalk::isBlank(static_cast<unsigned char>(content[at]))) at = content.find('=');
    if (at == std::string::npos || at >= content.size() || content[at] != '=') return std::nullopt;
    return withoutLeadingMetaSpaces(content.substr(at + 1));
}

template <typename Units>
std::optional<std::string> metaCharsetOf(MarkupWalker<Units>& walker) {
    MetaCharsetAttributes meta;
    MarkupAttribute attribute;
    for (MarkupTagStep step = walker.nextInTag(attribute);
         step == MarkupTagStep::attribute || step == MarkupTagStep::stray; step = walker.nextInTag(attribute)) {
        if (step != MarkupTagStep::attribute) continue;
        bool* seen = walker.spanIs(attribute.name, "charset")      ? &meta.seenCharset
                     : walker.spanIs(attribute.name, "http-equiv") ? &meta.seenHttpEquiv
                     : walker.spanIs(attribute.name, "content")    ? &meta.seenContent
                                                                   : nullptr;
        if (seen == nullptr || *seen) continue;
        *seen = true;
        if (!attribute.hasValue) continue;
        // The parser takes a charset attribute at once, before any attribute after it.
        if (seen == &meta.seenCharset) return withoutLeadingMetaSpaces(walker.asciiOf(attribute.value));
        if (seen == &meta.seenHttpEquiv) meta.contentType = walker.spanIs(attribute.value, "content-type");
        else meta.content = walker.asciiOf(attribute.value);
    }
    if (!meta.contentType || !meta.content) return std::nullopt;
    return charsetInContent(*meta.content);
}

}  // namespace

std::optional<std::string> htmlMetaCharsetOf(std::string_view text) {
    return visitMarkupUnits(text, MarkupReach::whole, [](const auto& units) -> std::optional<std::string> {
        MarkupWalker walker(units, MarkupDialect::html);
        for (MarkupConstruct construct = walker.next(); construct.kind != MarkupKind::end; construct = walker.next()) {
            if (construct.kind != MarkupKind::startTag || !walker.spanIs(construct.name, "meta")) continue;
            if (std::optional<std::string> charset = metaCharsetOf(walker)) return charset;
        }
        return std::nullopt;
    });
}

std::string htmlCharsetToRead(std::string_view text, const std::string& given) {
    if (!given.empty()) return given;
    if (xmlTextStartOf(text.substr(0, 4)).encoding != XmlTextEncoding::asciiBytes) return {};
    const std::optional<std::string> declared = htmlMetaCharsetOf(text);
    return declared && !declared->empty() ? *declared : "UTF-8";
}
