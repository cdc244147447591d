/*
 * Reads names, image sources and text boxes out of WordprocessingML, VML and DrawingML trees by
 * walking direct children. vmlContainerKind picks the route by container and uses drawingId for
 * drawings. The strings returned are copies that outlive the document, while the text box
 * functions return pointers into the tree, valid only as long as it is.
 */
#include "picture/containers/ContainerName.h"

#include "package/xml/XmlElementSearch.h"
#include "package/xml/XmlNodeHelpers.h"

namespace {

constexpr const char* kShapeNames[] = {"shape", "line", "polyline", "curve", "rect", "roundrect", "oval", "arc", "image"};

// An empty text still counts as a value; only a null result means the attribute is absent.
// libxml2's buffer is copied before it is freed.
std::optional<std::string> attributeOf(const xmlNode* element, const char* name) {
    xmlChar* value = xmlGetAttr(element, name);
    if (value == nullptr) return std::nullopt;
    std::string text(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return text;
}

std::optional<std::string> idOf(const xmlNode* element) {
    return attributeOf(element, "id");
}

// An accepted child without an id does not end the search; the next sibling gets its turn.
std::optional<std::string> firstChildId(const xmlNode* parent, bool (*accepts)(const xmlNode*)) {
    for (const xmlNode* child = parent->children; child != nullptr; child = child->next) {
        if (!accepts(child)) continue;
        if (std::optional<std::string> id = idOf(child)) return id;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> drawingId(const xmlNode* drawing) {
    const xmlNode* first = xmlFirstElementChild(const_cast<xmlNode*>(drawing));
    if (!xmlIsElement(first, "wp", "anchor") && !xmlIsElement(first, "wp", "inline")) return std::nullopt;
    for (const xmlNode* child = first->children; child != nullptr; child = child->next) {
        // The first wp:docPr decides, even when it has no id.
        if (xmlIsElement(child, "wp", "docPr")) return idOf(child);
    }
    return std::nullopt;
}

bool isVmlShapeElement(const xmlNode* node) {
    for (const char* name : kShapeNames) {
        if (xmlIsElementNamed(node, "v", name)) return true;
    }
    return false;
}

std::optional<std::string> vmlContainerKind(const xmlNode* container) {
    if (xmlIsElement(container, "w", "drawing")) return drawingId(container);
    if (!xmlIsElement(container, "w", "pict") && !xmlIsElement(container, "w", "object")) return std::nullopt;
    const xmlNode* first = xmlFirstElementChild(const_cast<xmlNode*>(container));
    if (xmlIsElement(first, "v", "group")) return idOf(first);
    // Shapes go before w:binData whatever their order in the container: a w:binData followed by a
    // v:rect with id "r1" gives "r1".
    if (std::optional<std::string> id = firstChildId(container, isVmlShapeElement)) return id;
    return firstChildId(container, [](const xmlNode* node) { return xmlIsElement(node, "w", "binData") == 1; });
}

std::optional<std::string> vmlImageSource(const xmlNode* container) {
    if (!xmlIsElement(container, "w", "pict") && !xmlIsElement(container, "w", "object")) return std::nullopt;
    for (const xmlNode* shape = container->children; shape != nullptr; shape = shape->next) {
        if (!isVmlShapeElement(shape)) continue;
        for (const xmlNode* child = shape->children; child != nullptr; child = child->next) {
            if (!xmlIsElement(child, "v", "imagedata")) continue;
            // A v:imagedata without "src" is passed over, and the walk goes on to its siblings and
            // then to the next shape.
            if (std::optional<std::string> source = attributeOf(child, "src")) return source;
        }
    }
    return std::nullopt;
}

const xmlNode* drawingTextBox(const xmlNode* graphicData) {
    if (!xmlIsElement(graphicData, "a", "graphicData")) return nullptr;
    for (const xmlNode* shape = graphicData->children; shape != nullptr; shape = shape->next) {
        if (!xmlIsElement(shape, "wps", "wsp")) continue;
        for (const xmlNode* child = shape->children; child != nullptr; child = child->next) {
            // The first text box found wins, from whichever wps:wsp child holds it.
            if (xmlIsElement(child, "wps", "txbx")) return child;
        }
    }
    return nullptr;
}

const xmlNode* drawingOfTextBox(const xmlNode* textBox) {
    const xmlNode* shape = textBox != nullptr ? textBox->parent : nullptr;
    const xmlNode* data = shape != nullptr ? shape->parent : nullptr;
    // Searching down again from the grandparent checks the element names on the way, and also
    // refuses a text box that is not the first one there.
    if (data == nullptr || drawingTextBox(data) != textBox) return nullptr;
    const xmlNode* graphic = data->parent;
    const xmlNode* frame = graphic != nullptr ? graphic->parent : nullptr;
    const xmlNode* drawing = frame != nullptr ? frame->parent : nullptr;
    // A missing parent is carried to this point as null, so xmlIsElement has to answer 0 for a
    // null node.
    if (!xmlIsElement(graphic, "a", "graphic") || !xmlIsElement(drawing, "w", "drawing")) return nullptr;
    return drawing;
}
