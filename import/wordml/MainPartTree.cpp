#include "import/wordml/MainPartTree.h"

#include <utility>

#include "engine/translators/TranslatorRequest.h"
#include "foundation/CFail.h"
#include "foundation/FailureCode.h"
#include "foundation/SourceUnits.h"
#include "foundation/StopPollCounter.h"
#include "foundation/memory/ReleaseAfterStop.h"
#include "foundation/text/TextFormat.h"
#include "import/MainPartLookup.h"
#include "import/docx/AltChunks.h"
#include "import/docx/DocxMainPart.h"
#include "import/wordml/DocumentBodies.h"
#include "import/wordml/text/AlternateContent.h"
#include "import/wordml/text/TextSpaceDirective.h"
#include "package/xml/DocumentTreeRelease.h"
#include "package/xml/XmlNodeHelpers.h"
#include "package/xml/XmlPieceParses.h"
#include "resources/UIStringIds.h"

MainPartTree::MainPartTree() {
    // Giving a section back makes its nodes, with names from the tree's dictionary, which the freeing
    // thread reads: it waits for the elements handed over first.
    shelf_.setBeforeGivingBack([this] {
        if (elementFrees) elementFrees->settle();
    });
}

MainPartTree::~MainPartTree() {
    elementFrees.reset();
    // A stopped conversion waits neither for a large tree to be freed nor for the section of every node
    // looked up.
    releaseDocumentTree(std::exchange(tree, nullptr));
    if (failureBeingHandledIsStop()) releaseMovedAfterStop(sectionHolders, true);
}

bool MainPartTree::isSection(const xmlNode* node) {
    return xmlIsElement(node, "w", "sectPr");
}

xmlDoc* MainPartTree::forgetAll() {
    elementFrees.reset();
    rootElement = bodyElement = nullptr;
    onlyBodySections = false;
    census_ = {};
    parsedSections = 0;
    // A put-away section holds nothing of the tree: the shelf may be emptied before the tree is freed.
    shelf_.clear();
    sectionHolders.clear();
    bodyHolder.reset();
    return std::exchange(tree, nullptr);
}

void MainPartTree::clear() {
    if (xmlDoc* freed = forgetAll()) xmlFreeDoc(freed);
    giveBackHeapOfPieces();
}

void MainPartTree::clearStoppably(std::int32_t line, const char* unit) {
    freeDocumentTreeStoppably(forgetAll(), line, unit);
    giveBackHeapOfPieces();
}

std::string MainPartTree::parse(CRelationshipsTable& package) {
    clear();
    // What no reader asks for is never built: the text elements' space directive. A section's properties
    // are most of the tree of a document of many sections, and nothing reads them before the section is:
    // once a paragraph's properties end, the section they hold is put away (the shelf takes only a section
    // of a paragraph of the body, never one inside markup compatibility's alternatives, whose unused
    // branches are freed unseen).
    // Only these two are told: the read notes every element in the census itself, on the threads that
    // parse a large part's pieces, while the calling thread, which the conversion waits for, walks its own.
    static constexpr const char* kToldElements[] = {"sectPr", "pPr"};
    XmlElementEnd putSectionsAway = [this](xmlNode* element) {
        if (isSection(element)) ++parsedSections;
        if (xmlIsElement(element, "w", "pPr")) shelf_.putAway(element);
    };
    putSectionsAway.toldNames = kToldElements;
    putSectionsAway.census = &census_;
    MainPart mainPart = findMainPart(package, kDocxMainPart, MainPartKind::document, MainPartParse::whole,
                                     unit::kWinWord2007Import, &putSectionsAway, textSpaceDirective());
    tree = mainPart.document.release();
    rootElement = mainPart.root;
    if (!census_.rulesOutElement(rootElement, "AlternateContent")) keepAlternateFallbacks(rootElement);
    switch (openBody("document")) {
    case Opening::whole: break;
    case Opening::noRoot:
    case Opening::otherRoot: throwFail(result::kErrInaccessible, __LINE__, unit::kWinWord2007Import);
    case Opening::noBody:
        // A document whose root holds no body has no text to read: damaged, not short of memory.
        throwFailOfKind(result::kOutOfMemory, FailureKind::damaged, __LINE__, unit::kWinWord2007Import,
                        formatUniResourceToString(uistring::kNoBodyReason));
    }
    onlyBodySections = countSectionsOnlyInBody();
    return mainPart.path;
}

MainPartTree::Opening MainPartTree::hold(xmlDoc* parsed, const char* rootName) {
    clear();
    tree = parsed;
    rootElement = parsed != nullptr ? xmlDocGetRootElement(parsed) : nullptr;
    return openBody(rootName);
}

MainPartTree::Opening MainPartTree::openBody(const char* rootName) {
    if (rootElement == nullptr) return Opening::noRoot;
    if (!xmlIsElementNamed(rootElement, "w", rootName)) return Opening::otherRoot;
    bodyElement = joinedDocumentBody(rootElement);
    return bodyElement != nullptr ? Opening::whole : Opening::noBody;
}

void MainPartTree::embedDocuments(AltChunks& chunks, CRelationshipsTable& package) {
    if (bodyElement == nullptr || census_.rulesOutElement(bodyElement, "altChunk")) return;
    if (elementFrees) elementFrees->settle();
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

bool MainPartTree::findBodyLevelSections(std::vector<xmlNode*>& found) const {
    static constexpr const char* kOlderSectionElements[] = {"sub-section", "sect"};
    if (!census_.rulesOutElements(bodyElement, kOlderSectionElements)) return false;
    // The parse counted every w:sectPr; one put away is out of the tree, one in it is counted once: when
    // those found here add up to the count, none is left anywhere else.
    std::size_t putAway = 0;
    // A long body has hundreds of thousands of paragraphs: Stop is asked on the way.
    StopPollCounter stopPolls;
    for (xmlNode* child = bodyElement->children; child != nullptr; child = child->next) {
        stopPolls.step(__LINE__, unit::kWordMLImport);
        if (isSection(child)) {
            found.push_back(child);
            continue;
        }
        if (child->type != XML_ELEMENT_NODE) continue;
        for (xmlNode* holder = child->children; holder != nullptr; holder = holder->next) {
            if (shelf_.holdsPutAwaySection(holder)) {
                found.push_back(holder);
                ++putAway;
            }
            // A paragraph's section that stays in the tree, as the walk of every node meets it.
            if (!xmlIsElement(holder, "w", "pPr")) continue;
            for (xmlNode* properties = holder->children; properties != nullptr; properties = properties->next)
                if (isSection(properties)) found.push_back(properties);
        }
    }
    return putAway == shelf_.putAwayCount() && static_cast<std::int64_t>(found.size()) == parsedSections;
}

bool MainPartTree::sectionsAtBodyLevel() const {
    if (bodyElement == nullptr) return false;
    std::vector<xmlNode*> found;
    return findBodyLevelSections(found);
}

xmlNode* MainPartTree::firstSection() {
    if (bodyElement == nullptr) return nullptr;
    // With every section the body's own, the body holds the first: no paragraph before it holds one.
    xmlNode* holder = onlyBodySections ? (parsedSections > 0 ? bodyElement : nullptr)
                                       : shelf_.firstHolderFrom(bodyElement->children);
    return shelf_.sectionOf(holder);
}

// Every paragraph of a story asks, so the answers are kept: each sibling list is searched once. The first
// paragraph of a body of one section asks for all of its siblings at once (hundreds of thousands in a long
// document): Stop is asked every 4096 siblings, on the way and as the answers are kept.
xmlNode* MainPartTree::nextSectionHolder(xmlNode* node) {
    StopPollCounter stopPolls;
    xmlNode* holder = nullptr;
    // The siblings from node up to this one (not included) are the ones asked for the first time.
    const xmlNode* firstNotAsked = nullptr;
    for (const xmlNode* sibling = node; sibling != nullptr; sibling = sibling->next) {
        stopPolls.step(__LINE__, unit::kWordMLImport);
        const auto known = sectionHolders.find(sibling);
        if (known != sectionHolders.end()) {
            holder = known->second;
            firstNotAsked = sibling;
            break;
        }
        if (!xmlIsElement(sibling, "w", "p")) continue;
        if (xmlNode* found = shelf_.firstHolderFrom(sibling->children)) {
            holder = found;
            firstNotAsked = sibling->next;
            break;
        }
    }
    for (const xmlNode* asked = node; asked != firstNotAsked; asked = asked->next) {
        stopPolls.step(__LINE__, unit::kWordMLImport);
        sectionHolders[asked] = holder;
    }
    return holder;
}

// Every paragraph of the last section asks: the body's children are searched once.
xmlNode* MainPartTree::bodySectionHolder() {
    if (bodyElement == nullptr) return nullptr;
    if (!bodyHolder) bodyHolder = shelf_.holdsSection(bodyElement) ? bodyElement : nullptr;
    return *bodyHolder;
}

void MainPartTree::forget(const xmlNode* element) {
    sectionHolders.erase(element);
    shelf_.forget(element);
}

void MainPartTree::freeElementsOnThread() {
    if (!elementFrees) elementFrees = DeferredTreeRelease::start(tree);
}

void MainPartTree::freeElement(xmlNode* element) {
    if (elementFrees && elementFrees->take(element)) return;
    xmlFreeElement(element);
}
