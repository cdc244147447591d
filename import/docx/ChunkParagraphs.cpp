#include "import/docx/ChunkParagraphs.h"

#include "foundation/CFail.h"
#include "foundation/FailureCode.h"
#include "foundation/SourceUnits.h"

namespace {

const xmlChar* xml(const char* text) {
    return reinterpret_cast<const xmlChar*>(text);
}

xmlNode* newElement(xmlNode* place, const char* name) {
    xmlNode* element = xmlNewDocNode(place->doc, place->ns, xml(name), nullptr);
    throwIfNull(element, __LINE__, unit::kWinWord2007Import);
    return element;
}

xmlNode* addChild(xmlNode* parent, xmlNode* child) {
    if (xmlAddChild(parent, child) == nullptr) {
        xmlFreeNode(child);
        throwFail(result::kOutOfMemory, __LINE__, unit::kWinWord2007Import);
    }
    return child;
}

// The run's text up to here, as a w:t (a text node keeps its spaces as they are). It goes in as a text
// node: setting an element's content would read "&" and "&name;" in it as references.
void addText(xmlNode* place, xmlNode* run, std::string& text) {
    if (text.empty()) return;
    xmlNode* element = addChild(run, newElement(place, "t"));
    xmlNode* content = xmlNewDocTextLen(place->doc, xml(text.c_str()), static_cast<int>(text.size()));
    throwIfNull(content, __LINE__, unit::kWinWord2007Import);
    addChild(element, content);
    text.clear();
}

xmlNode* paragraphOf(xmlNode* place, const std::string& text) {
    xmlNode* paragraph = newElement(place, "p");
    try {
        if (text.empty()) return paragraph;
        xmlNode* run = addChild(paragraph, newElement(place, "r"));
        std::string pending;
        for (const char byte : text) {
            if (byte == '\t') {
                addText(place, run, pending);
                addChild(run, newElement(place, "tab"));
            } else if (static_cast<unsigned char>(byte) >= 0x20) {
                pending += byte;
            }
        }
        addText(place, run, pending);
    } catch (...) {
        xmlFreeNode(paragraph);
        throw;
    }
    return paragraph;
}

}  // namespace

void insertTextParagraphs(xmlNode* place, const std::vector<std::string>& paragraphs) {
    for (const std::string& text : paragraphs) {
        xmlNode* paragraph = paragraphOf(place, text);
        if (xmlAddPrevSibling(place, paragraph) == nullptr) {
            xmlFreeNode(paragraph);
            throwFail(result::kOutOfMemory, __LINE__, unit::kWinWord2007Import);
        }
    }
}
