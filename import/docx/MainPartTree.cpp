#include "import/docx/MainPartTree.h"

#include <utility>

#include "engine/translators/TranslatorRequest.h"
#include "foundation/CFail.h"
#include "foundation/FailureCode.h"
#include "foundation/SourceUnits.h"
#include "foundation/text/TextFormat.h"
#include "import/MainPartLookup.h"
#include "import/docx/AltChunks.h"
#include "import/docx/DocxMainPart.h"
#include "import/wordml/CWordMLImporter.h"
#include "import/wordml/DocumentBodies.h"
#include "import/wordml/text/AlternateContent.h"
#include "import/wordml/text/TextSpaceDirective.h"
#include "package/xml/XmlNodeHelpers.h"

namespace {
// A document whose root holds no body has no text to read: damaged, not short of memory.
constexpr std::uint16_t kNoBodyText = 30997;  // "it is damaged: its main document holds no body, ..."
}  // namespace

MainPartTree::MainPartTree(CWordMLImporter& importer)
    : MainPartTree(importer.document, importer.mainPartNames, importer.sectionShelf) {}

MainPartTree::MainPartTree(xmlDoc*& document, ElementNameCensus& census, SectionPropertiesShelf& shelf)
    : document(document), census_(census), shelf(shelf) {}

bool MainPartTree::isSection(const xmlNode* node) {
    return xmlIsElement(node, "w", "sectPr");
}

void MainPartTree::clear() {
    if (document != nullptr) xmlFreeDoc(std::exchange(document, nullptr));
    rootElement = bodyElement = nullptr;
    onlyBodySections = false;
    census_ = {};
    parsedSections = 0;
}

std::string MainPartTree::parse(CRelationshipsTable& package) {
    clear();
    // What no reader asks for is never built: the text elements' space directive. A section's properties
    // are most of the tree of a document of many sections, and nothing reads them before the section is:
    // once a paragraph's properties end, the section they hold is put away (the shelf takes only a section
    // of a paragraph of the body, never one inside markup compatibility's alternatives, whose unused
    // branches are freed unseen).
    const XmlElementEnd putSectionsAway = [this](xmlNode* element) {
        census_.note(element);
        if (isSection(element)) ++parsedSections;
        if (xmlIsElement(element, "w", "pPr")) shelf.putAway(element);
    };
    MainPart mainPart = findMainPart(package, kDocxMainPart, MainPartKind::document, MainPartParse::whole,
                                     unit::kWinWord2007Import, &putSectionsAway, isTextSpaceDirective);
    document = mainPart.document.release();
    openRoot(mainPart.root);
    return mainPart.path;
}

void MainPartTree::adopt(xmlDoc* parsed) {
    clear();
    document = parsed;
    openRoot(xmlDocGetRootElement(parsed));
}

void MainPartTree::openRoot(xmlNode* root) {
    rootElement = root;
    if (!census_.rulesOutElement(rootElement, "AlternateContent")) keepAlternateFallbacks(rootElement);
    if (!xmlIsElement(rootElement, "w", "document")) throwFail(result::kErrInaccessible, __LINE__, unit::kWinWord2007Import);
    bodyElement = joinedDocumentBody(rootElement);
    if (bodyElement == nullptr)
        throwFailOfKind(result::kOutOfMemory, FailureKind::damaged, __LINE__, unit::kWinWord2007Import,
                        formatUniResourceToString(kNoBodyText));
    onlyBodySections = countSectionsOnlyInBody();
}

void MainPartTree::embedDocuments(AltChunks& chunks, CRelationshipsTable& package) {
    if (bodyElement == nullptr || census_.rulesOutElement(bodyElement, "altChunk")) return;
    chunks.inlineInto(bodyElement, package);
    // The embedded documents' elements are not the main part's: the census can no longer tell.
    census_.forget();
    onlyBodySections = countSectionsOnlyInBody();
}

// Each w:sectPr the parse met is a child of the body, and no Word 2003 section element was met.
bool MainPartTree::countSectionsOnlyInBody() const {
    static constexpr const char* kOlderSectionElements[] = {"sub-section", "sect"};
    if (!census_.rulesOutElements(bodyElement, kOlderSectionElements)) return false;
    std::int64_t bodySections = 0;
    for (const xmlNode* child = bodyElement->children; child != nullptr; child = child->next)
        if (isSection(child)) ++bodySections;
    return parsedSections == bodySections;
}

xmlNode* MainPartTree::firstSection() {
    if (bodyElement == nullptr) return nullptr;
    // With every section the body's own, the body holds the first: no paragraph before it holds one.
    xmlNode* holder = onlyBodySections ? (parsedSections > 0 ? bodyElement : nullptr)
                                       : shelf.firstHolderFrom(bodyElement->children);
    return shelf.sectionOf(holder);
}
