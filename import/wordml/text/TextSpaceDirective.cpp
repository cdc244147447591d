#include "import/wordml/text/TextSpaceDirective.h"

#include "foundation/text/NameCompare.h"
#include "package/xml/XmlNamespaces.h"

namespace {

// Element names follow the readers' name rule (NameCompare.h), as every element test does.
bool isNamed(const xmlChar* name, const char* wanted) {
    return name != nullptr && sameName(reinterpret_cast<const char*>(name), wanted);
}

// Asked only of the elements that carry an xml:space attribute.
bool holdsRunText(const xmlChar* element, const xmlChar* elementSpace) {
    if (isNamed(element, "t")) return namespaceUriMatchesPrefix(elementSpace, "w") || namespaceUriMatchesPrefix(elementSpace, "m");
    return (isNamed(element, "instrText") || isNamed(element, "delText") || isNamed(element, "delInstrText")) &&
           namespaceUriMatchesPrefix(elementSpace, "w");
}

}  // namespace

const XmlAttributeSkip& textSpaceDirective() {
    static const XmlAttributeSkip skip =
        XmlAttributeSkip::one("space", reinterpret_cast<const char*>(XML_XML_NAMESPACE), holdsRunText);
    return skip;
}
