#include "import/wordml/WordMLParsing.h"

#include <libxml/parser.h>

#include <algorithm>
#include <iterator>

#include "import/wordml/text/AlternateContent.h"
#include "import/wordml/text/TextSpaceDirective.h"
#include "model/storage/XmlErrors.h"
#include "package/xml/XmlElementSearch.h"
#include "package/xml/XmlNodeHelpers.h"

namespace {

// The elements a run's picture comes in, each in the w namespace: as names the code spells, which every
// run's children are told apart from by number (XmlLocalName.h), and as text for the name census.
constexpr XmlLocalName kPictureContainerNames[] = {"pict", "drawing", "object"};
constexpr const char* kPictureContainers[] = {kPictureContainerNames[0].text, kPictureContainerNames[1].text,
                                              kPictureContainerNames[2].text};
static_assert(std::size(kPictureContainers) == std::size(kPictureContainerNames));

bool isWhiteSpaceOnly(const xmlChar* text) {
    for (const xmlChar* at = text; at != nullptr && *at != 0; ++at) {
        if (*at != ' ' && *at != '\t' && *at != '\n' && *at != '\r') return false;
    }
    return true;
}

bool isTextNode(const xmlNode* node) {
    return node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE;
}

void appendText(const xmlNode* node, std::string& text) {
    for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
        if (isTextNode(child)) {
            if (child->content == nullptr) continue;
            if (isWhiteSpaceOnly(child->content) && !xmlIsElement(node, "w", "t") && !xmlIsElement(node, "w", "delText"))
                continue;
            text += reinterpret_cast<const char*>(child->content);
        } else if (child->type == XML_ELEMENT_NODE) {
            appendText(child, text);
        }
    }
}

}  // namespace

bool isPictureContainer(const xmlNode* node) {
    return std::any_of(std::begin(kPictureContainerNames), std::end(kPictureContainerNames),
                       [node](const XmlLocalName& name) { return xmlIsElement(node, "w", name) != 0; });
}

bool rulesOutPictures(const ElementNameCensus& census, const xmlNode* inside) {
    return census.rulesOutElements(inside, kPictureContainers);
}

xmlDoc* parseWordDocument(const char* bytes, std::int32_t size, std::string* problem) {
    std::string told;
    xmlDoc* document = readXmlTellingProblem(bytes, size, told, textSpaceDirective());
    if (problem != nullptr) *problem = told;
    if (document == nullptr && problem != nullptr && problem->empty()) *problem = "the document is not well-formed XML";
    if (document != nullptr) keepAlternateFallbacks(xmlDocGetRootElement(document));
    return document;
}

std::optional<std::string_view> soleTextContent(const xmlNode* node) {
    if (node == nullptr || node->type != XML_ELEMENT_NODE) return std::nullopt;
    const char* text = soleTextOf(node->children);
    if (text == nullptr) return std::nullopt;
    return std::string_view(text);
}

std::string runTextContent(const xmlNode* node) {
    std::string text;
    if (node == nullptr) return text;
    if (isTextNode(node)) {
        if (node->content != nullptr) text = reinterpret_cast<const char*>(node->content);
        return text;
    }
    appendText(node, text);
    return text;
}
