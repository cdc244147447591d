#include "import/wordml/Word2003Signature.h"

#include <libxml/tree.h>

#include <algorithm>
#include <optional>
#include <string>

#include "foundation/text/NameCompare.h"
#include "package/xml/XmlMarkupEncoding.h"
#include "package/xml/XmlNamespaces.h"
#include "package/xml/XmlRootStart.h"

namespace {

constexpr std::string_view kWordProgram = "Word.Document";
constexpr const char* kRootName = "wordDocument";

// Whether the namespace the root's prefix is bound to is what the importer's "w" stands for.
bool isWordNamespace(std::string_view uri, std::string_view prefix) {
    const std::string href(uri);
    const std::string written(prefix);
    xmlNs binding{};
    binding.href = reinterpret_cast<const xmlChar*>(href.c_str());
    binding.prefix = prefix.empty() ? nullptr : reinterpret_cast<const xmlChar*>(written.c_str());
    return namespaceMatchesPrefix(&binding, "w");
}

bool startsWord2003(std::string_view markup) {
    const XmlRootStart root = xmlRootStartOf(markup);
    switch (root.sight) {
        case XmlRootSight::bound:
            return isWordNamespace(root.namespaceUri, root.prefix) && sameName(root.localName.c_str(), kRootName);
        case XmlRootSight::cutShort:
            return std::find(root.programs.begin(), root.programs.end(), kWordProgram) != root.programs.end();
        case XmlRootSight::unbound:
        case XmlRootSight::notXml:
            return false;
    }
    return false;
}

}  // namespace

bool checkWord2003Start(std::string_view firstBytes) {
    firstBytes = firstBytes.substr(0, kWord2003SignatureBytes);
    // A document in an encoding the program does not read is still told by its root as the parser reads
    // it, so that Word 2003's is taken and its conversion fails naming the encoding, not the format.
    if (const std::optional<std::string> decoded = foreignTextAsParserReadsIt(firstBytes)) return startsWord2003(*decoded);
    return startsWord2003(firstBytes);
}
