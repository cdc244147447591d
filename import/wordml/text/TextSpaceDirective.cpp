#include "import/wordml/text/TextSpaceDirective.h"

#include "foundation/text/NameCompare.h"
#include "package/xml/XmlNamespaces.h"

namespace {

// Element names follow the readers' name rule (NameCompare.h), as every element test does.
bool isNamed(const xmlChar* name, const char* wanted) {
    return name != nullptr && sameName(reinterpret_cast<const char*>(name), wanted);
}

bool holdsRunText(const xmlChar* element, const xmlChar* elementSpace) {
    if (isNamed(element, "t")) return namespaceUriMatchesPrefix(elementSpace, "w") || namespaceUriMatchesPrefix(elementSpace, "m");
    return (isNamed(element, "instrText") || isNamed(element, "delText") || isNamed(element, "delInstrText")) &&
           namespaceUriMatchesPrefix(elementSpace, "w");
}

}  // namespace

bool isTextSpaceDirective(const xmlChar* element, const xmlChar* elementSpace, const xmlChar* attribute,
                          const xmlChar* attributeSpace) {
    // The attribute first: nearly every attribute a document holds is another, and its name tells that soonest.
    return xmlStrEqual(attribute, reinterpret_cast<const xmlChar*>("space")) && xmlStrEqual(attributeSpace, XML_XML_NAMESPACE) &&
           holdsRunText(element, elementSpace);
}
