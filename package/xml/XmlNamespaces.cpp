#include "package/xml/XmlNamespaces.h"

#include <cstring>

#include "foundation/text/NameCompare.h"

namespace {

struct KnownNamespace {
    const char* prefix;
    const char* uri;
};

// The namespaces the converter's readers ask for by prefix.
constexpr KnownNamespace kKnownNamespaces[] = {
    {"w", "http://schemas.openxmlformats.org/wordprocessingml/2006/main"},
    {"w", "http://purl.oclc.org/ooxml/wordprocessingml/main"},
    {"w", "http://schemas.microsoft.com/office/word/2003/wordml"},
    {"wx", "http://schemas.microsoft.com/office/word/2003/auxHint"},
    {"aml", "http://schemas.microsoft.com/aml/2001/core"},
    {"r", "http://schemas.openxmlformats.org/officeDocument/2006/relationships"},
    {"r", "http://purl.oclc.org/ooxml/officeDocument/relationships"},
    {"a", "http://schemas.openxmlformats.org/drawingml/2006/main"},
    {"a", "http://purl.oclc.org/ooxml/drawingml/main"},
    {"wp", "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"},
    {"wp", "http://purl.oclc.org/ooxml/drawingml/wordprocessingDrawing"},
    {"pic", "http://schemas.openxmlformats.org/drawingml/2006/picture"},
    {"pic", "http://purl.oclc.org/ooxml/drawingml/picture"},
    {"dgm", "http://schemas.openxmlformats.org/drawingml/2006/diagram"},
    {"dgm", "http://purl.oclc.org/ooxml/drawingml/diagram"},
    {"wps", "http://schemas.microsoft.com/office/word/2010/wordprocessingShape"},
    {"wp14", "http://schemas.microsoft.com/office/word/2010/wordprocessingDrawing"},
    {"m", "http://schemas.openxmlformats.org/officeDocument/2006/math"},
    {"m", "http://purl.oclc.org/ooxml/officeDocument/math"},
    {"v", "urn:schemas-microsoft-com:vml"},
    {"o", "urn:schemas-microsoft-com:office:office"},
    {"w10", "urn:schemas-microsoft-com:office:word"},
    {"x", "http://schemas.openxmlformats.org/spreadsheetml/2006/main"},
    {"x", "http://purl.oclc.org/ooxml/spreadsheetml/main"},
    {"mc", "http://schemas.openxmlformats.org/markup-compatibility/2006"},
    {"cp", "http://schemas.openxmlformats.org/package/2006/metadata/core-properties"},
    {"dc", "http://purl.org/dc/elements/1.1/"},
    {"dcterms", "http://purl.org/dc/terms/"},
    {"xsi", "http://www.w3.org/2001/XMLSchema-instance"},
};

// What a namespace resolves to: the conventional prefix of a known URI, or kUnknownUri, which matches no
// prefix.
const char kUnknownUri[] = "";

const char* resolveUri(const char* uri) {
    for (const auto& known : kKnownNamespaces) {
        if (std::strcmp(known.uri, uri) == 0) return known.prefix;
    }
    return kUnknownUri;
}

}  // namespace

// Element names are matched millions of times in a long document, against a handful of namespace
// declarations: each declaration's URI is looked up once and the answer kept in the declaration itself.
const char* conventionalPrefixOf(const xmlNs* ns) {
    if (ns->_private != nullptr) return static_cast<const char*>(ns->_private);
    const char* prefix = ns->href != nullptr ? resolveUri(reinterpret_cast<const char*>(ns->href)) : kUnknownUri;
    const_cast<xmlNs*>(ns)->_private = const_cast<char*>(prefix);
    return prefix;
}

bool namespaceUriMatchesPrefix(const xmlChar* uri, const char* prefix) {
    if (!uri || !prefix) return false;
    const char* conventional = resolveUri(reinterpret_cast<const char*>(uri));
    return conventional != kUnknownUri && sameName(conventional, prefix);
}
