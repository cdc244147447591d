#include "picture/containers/TextBoxNames.h"

#include "foundation/SourceUnits.h"
#include "foundation/StopPollCounter.h"
#include "model/TextBoxMarker.h"
#include "model/params/XParamBlock.h"
#include "package/xml/XmlElementSearch.h"
#include "package/xml/XmlNamespaces.h"
#include "package/xml/XmlNodeHelpers.h"
#include "picture/containers/ContainerName.h"

namespace {

// The VML elements that may hold a text box of their own.
constexpr const char* kTextBoxHolderNames[] = {"arc",      "background", "curve", "group",         "image",
                                                "line",     "object",     "oval",  "pict",          "polyline",
                                                "rect",     "roundrect",  "shape", "shapedefaults", "shapetype"};
constexpr const char* kUnnamedBase = "textbox";
constexpr const char* kDrawingBase = "drawing";
constexpr std::size_t kLongestName = kStoryNameBytes - 1;
// The picture keys of text boxes begin with a character no XML document holds, so they never equal a
// shape's id or a picture's source.
constexpr char kPictureKeyLead = '\x01';

bool isVmlShape(const xmlNode* node) {
    // Nearly every element of a document lies in another namespace: one look at it spares fifteen names.
    if (node->type != XML_ELEMENT_NODE || !namespaceMatchesPrefix(node->ns, "v")) return false;
    for (const char* name : kTextBoxHolderNames) {
        if (xmlIsElementNamed(node, "v", name)) return true;
    }
    return false;
}

bool holdsTextBox(const xmlNode* shape) {
    for (const xmlNode* child = shape->children; child != nullptr; child = child->next) {
        if (xmlIsElement(child, "v", "textbox")) return true;
    }
    return false;
}

bool isPictureContainer(const xmlNode* node) {
    return xmlIsElement(node, "w", "pict") || xmlIsElement(node, "w", "drawing") || xmlIsElement(node, "w", "object");
}

const xmlNode* enclosingContainer(const xmlNode* node) {
    for (const xmlNode* parent = node->parent; parent != nullptr; parent = parent->parent) {
        if (isPictureContainer(parent)) return parent;
    }
    return nullptr;
}

std::optional<std::string> vmlId(const xmlNode* shape) {
    xmlChar* value = xmlGetAttr(shape, "id");
    if (value == nullptr) return std::nullopt;
    std::string id(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return id;
}

// A base the marker can carry whole, else the generated one.
std::string usableBase(const std::optional<std::string>& id) {
    if (!id || id->empty() || id->find(kTextBoxMarkerEnd) != std::string::npos) return kUnnamedBase;
    return *id;
}

// The text cut to at most `room` bytes, before a character that would not fit whole.
std::string cutToFit(const std::string& text, std::size_t room) {
    if (text.size() <= room) return text;
    std::size_t length = room;
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
    return text.substr(0, length);
}

}  // namespace

bool rulesOutTextBoxes(const ElementNameCensus& census, const xmlNode* inside) {
    // A VML shape's text box and a drawing's (collect below).
    static constexpr const char* kTextBoxes[] = {"textbox", "txbx"};
    return census.rulesOutElements(inside, kTextBoxes);
}

// Every element of a story is looked at: Stop is asked on the way.
void TextBoxNames::collect(xmlNode* first, const Found& found) {
    for (xmlNode* node = first; node != nullptr; node = node->next) {
        stepTreeWalkStopPoll(__LINE__, unit::kPicture);
        if (node->type != XML_ELEMENT_NODE) continue;
        if (isVmlShape(node) && holdsTextBox(node)) {
            name(node, usableBase(vmlId(node)));
            if (found) found(node, names.at(node));
        } else if (const xmlNode* drawing = xmlIsElement(node, "wps", "txbx") ? drawingOfTextBox(node) : nullptr) {
            const std::optional<std::string> id = drawingId(drawing);
            name(node, usableBase(id ? std::optional<std::string>(kDrawingBase + *id) : std::nullopt));
            if (found) found(node, names.at(node));
        }
        collect(node->children, found);
    }
}

void TextBoxNames::clear() {
    names.clear();
    containers.clear();
    taken.clear();
    lastNumbers.clear();
}

const std::string* TextBoxNames::nameOf(const xmlNode* story) const {
    const auto found = names.find(story);
    return found != names.end() ? &found->second : nullptr;
}

std::optional<std::string> TextBoxNames::pictureKeyOf(const xmlNode* container) const {
    const auto found = containers.find(container);
    if (found == containers.end()) return std::nullopt;
    return kPictureKeyLead + std::to_string(found->second);
}

void TextBoxNames::name(xmlNode* story, const std::string& base) {
    if (names.contains(story)) return;
    const std::size_t place = names.size();
    names.emplace(story, unusedName(base));
    if (const xmlNode* container = enclosingContainer(story)) containers.emplace(container, place);
}

// Bases that differ only past the cut share their first candidate and every later one, so they share one
// count: the numbers of a count only grow and every candidate refused is a name some box holds, so naming a
// document costs no more than its boxes.
std::string TextBoxNames::unusedName(const std::string& base) {
    std::string candidate = cutToFit(base, kLongestName);
    std::uint64_t& number = lastNumbers[candidate];
    while (taken.contains(candidate)) {
        number = number < 2 ? 2 : number + 1;
        std::string suffix(1, '#');
        suffix += std::to_string(number);
        candidate = cutToFit(base, kLongestName - suffix.size()) + suffix;
    }
    taken.insert(candidate);
    return candidate;
}
