#include "import/wordml/text/TextSpaceDirective.h"

#include "package/xml/XmlElementSearch.h"

namespace {

bool holdsRunText(const xmlNode* element) {
    return xmlIsElement(element, "w", "t") || xmlIsElement(element, "w", "instrText") ||
           xmlIsElement(element, "w", "delText") || xmlIsElement(element, "w", "delInstrText") ||
           xmlIsElement(element, "m", "t");
}

bool isSpaceDirective(const xmlAttr* attribute) {
    return attribute->ns != nullptr && xmlStrEqual(attribute->ns->href, XML_XML_NAMESPACE) &&
           xmlStrEqual(attribute->name, reinterpret_cast<const xmlChar*>("space"));
}

}  // namespace

void dropTextSpaceDirective(xmlNode* element) {
    // Most elements have no attribute at all: they are passed at once.
    if (element->properties == nullptr || !holdsRunText(element)) return;
    for (xmlAttr* attribute = element->properties; attribute != nullptr; attribute = attribute->next) {
        if (!isSpaceDirective(attribute)) continue;
        xmlRemoveProp(attribute);
        return;
    }
}
