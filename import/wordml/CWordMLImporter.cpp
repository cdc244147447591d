#include "import/wordml/CWordMLImporter.h"

#include <cstring>
#include <tuple>
#include <utility>

#include "engine/translators/TranslatorRequest.h"
#include "foundation/CFail.h"
#include "foundation/SourceUnits.h"
#include "foundation/StopPoll.h"
#include "foundation/encoding/Utf8Codec.h"
#include "foundation/files/CFile.h"
#include "foundation/memory/ReleaseAfterStop.h"
#include "foundation/memory/Memory.h"
#include "foundation/text/TextFormat.h"
#include "import/PartProblems.h"
#include "import/wordml/WordMLParsing.h"
#include "import/wordml/annotations/AnnotationComments.h"
#include "import/wordml/sections/SectionHeadersFooters.h"
#include "model/params/XParamBlock.h"
#include "model/story/StoryKinds.h"
#include "model/story/TableNesting.h"
#include "package/PartSizeLimits.h"
#include "package/xml/XmlElementSearch.h"
#include "resources/UIStringIds.h"

namespace {

// Why a document is refused for its size: it is read whole into one block, as a package's part is, and is
// held to the same cap.
std::u16string tooLargeReason(std::uint64_t size) {
    return formatUniResourceToString(uistring::kWordXmlTooLargeReason, byteSizeText(size).c_str(),
                                     byteSizeText(kLargestPart).c_str());
}

}  // namespace

CWordMLImporter::CWordMLImporter(const TranslatorDescriptor* descriptor)
    : CImporter(descriptor), footnoteFormat(kDefaultFootnote), endnoteFormat(kDefaultEndnote) {}

CWordMLImporter::~CWordMLImporter() {
    // Request 25 frees the tree; a document request that failed is never followed by it, and the tree
    // goes with the importer (MainPartTree's destructor). A stopped conversion does not wait for what was
    // gathered over it either (an item for every paragraph).
    if (failureBeingHandledIsStop()) {
        auto gathered = std::make_tuple(std::move(paragraphs), std::move(tableRows));
        releaseMovedAfterStop(gathered, true);
    }
}

// The file's bytes, whole: the XML read takes a UTF-16 text without a byte-order mark as every read does.
std::string_view CWordMLImporter::readInput(std::string& bytes) {
    throwIfNull(file, __LINE__, unit::kWordMLImport);
    std::uint64_t size = 0;
    throwIfError(file->getFullSize(size), __LINE__, unit::kWordMLImport);
    if (size > kLargestPart)
        throwFailOfKind(result::kNullObject, FailureKind::tooLarge, __LINE__, unit::kWordMLImport, tooLargeReason(size));
    bytes.resize(size);
    if (size > 0)
        throwIfError(file->read(bytes.data(), static_cast<std::int32_t>(size), kFromStart, 0), __LINE__, unit::kWordMLImport);
    return bytes;
}

// Leaves the reason where the engine finds a translator's reasons, then fails the file with 22: its
// main part is damaged.
void CWordMLImporter::refuseDocument(const std::string& problem, std::int32_t line) {
    freeMemory(block->reasonText);
    const std::u16string reason = utf8ToUtf16String(problem);
    block->reasonText = duplicateWString(reason.c_str());
    throwFailOfKind(result::kNullObject, FailureKind::damaged, line, unit::kWordMLImport);
}

void CWordMLImporter::readDocument() {
    mainTree.clear();
    declaredFonts.clear();
    MainPartTree::Opening opening = MainPartTree::Opening::noRoot;
    {
        std::string bytes;
        const std::string_view text = readInput(bytes);
        std::string problem;
        xmlDoc* parsed = parseWordDocument(text.data(), static_cast<std::int32_t>(text.size()), &problem);
        if (parsed == nullptr) refuseDocument(problem, __LINE__);
        opening = mainTree.hold(parsed, "wordDocument");
    }
    throwIfNull(mainTree.root(), __LINE__, unit::kWordMLImport);
    if (opening == MainPartTree::Opening::otherRoot) refuseDocument("the root is not w:wordDocument", __LINE__);
    if (opening == MainPartTree::Opening::noBody) refuseDocument("the document has no w:body", __LINE__);
    xmlNode* const root = mainTree.root();
    xmlNode* const body = mainTree.body();
    // Each walk over a large document's whole tree takes a while: Stop is looked for between them.
    raiseIfStopRequested(__LINE__, unit::kWordMLImport);
    tags.collectFrom(root);
    raiseIfStopRequested(__LINE__, unit::kWordMLImport);

    readDocumentProperties();
    setDefaultLanguages();
    readFonts(xmlFindElement(root->children, "w", "fonts", 0));
    readStyles(xmlFindElement(root->children, "w", "styles", 0));
    readLists(xmlFindElement(root->children, "w", "lists", 0));
    publishStyles();
    collectAnnotationAuthors(body->children);
    readBackground(xmlFindElement(root->children, "w", "bgPict", 0), root);
    resetSectionDefaults();
    if (xmlNode* firstSection = mainTree.shelf().firstSectionFrom(body->children))
        readSectionProperties(firstSection, &block->page);

    raiseIfStopRequested(__LINE__, unit::kWordMLImport);
    prepareStoryWalk();
    gatherStories();
    block->sheetCount = 1;
    answerYes();
}

void CWordMLImporter::prepareStoryWalk() {
    paragraphs = std::make_unique<TParagraphsArray>([this](xmlNode* node) { return findSectionNode(node); }, tags);
    tableRows = std::make_unique<TTableRowsArray>(tableRowReaders());
    storyToRelease = nullptr;
    elementRelease.clear();
    elementRelease.setSectionShelf(&mainTree.shelf());
    elementRelease.setSectionsAtBodyLevel(false);
    elementRelease.setForget([this](const xmlNode* element) { mainTree.forget(element); });
    elementRelease.setFree([this](xmlNode* element) { mainTree.freeElement(element); });
}

// Every story is gathered by now: the elements that hold one stay until the end of the document.
void CWordMLImporter::keepStoryHolders() {
    elementRelease.clear();
    elementRelease.keepHoldersOf({headerNodes.get(), footerNodes.get(), tableNodes.get(), footnoteNodes.get(),
                                  endnoteNodes.get(), commentNodes.get(), textboxNodes.get()});
}

// A table's element, or a note's or comment's in a part of its own, is read by no story after its own.
// Headers and footers may be shown by several sections, text boxes are found again by the pictures that
// mark them, and a note of the main tree stands in a run that a table story may still walk: those stay.
void CWordMLImporter::noteDeliveredStory(const TNodesArray* list, xmlNode* element) {
    if (list == nullptr || element == nullptr) return;
    const bool sidePart = !mainTree.holds(element) &&
                          (list == commentNodes.get() || list == footnoteNodes.get() || list == endnoteNodes.get());
    if (list == tableNodes.get() || sidePart) storyToRelease = element;
}

// Every collection walks the whole body: Stop is looked for between them.
void CWordMLImporter::gatherStories() {
    headerNodes = std::make_unique<TNodesArray>();
    footerNodes = std::make_unique<TNodesArray>();
    sections = collectSectionHeadersFooters(mainTree.body()->children, mainTree.shelf(), *headerNodes, *footerNodes, tags);
    raiseIfStopRequested(__LINE__, unit::kWordMLImport);
    tableNodes = std::make_unique<TNodesArray>();
    tableNodes->collectTables(mainTree.body()->children, tags);
    warnOfTablesTooDeep();
    raiseIfStopRequested(__LINE__, unit::kWordMLImport);
    footnoteNodes = std::make_unique<TNodesArray>();
    footnoteNodes->collectNotes(mainTree.body()->children, "footnote");
    raiseIfStopRequested(__LINE__, unit::kWordMLImport);
    endnoteNodes = std::make_unique<TNodesArray>();
    endnoteNodes->collectNotes(mainTree.body()->children, "endnote");
    raiseIfStopRequested(__LINE__, unit::kWordMLImport);
    commentNodes = std::make_unique<TNodesArray>();
    commentNodes->collectElements(mainTree.body()->children, "annotation");
    collectAnnotationComments(*commentNodes, mainTree.body()->children);
    raiseIfStopRequested(__LINE__, unit::kWordMLImport);
    textboxNodes = std::make_unique<TNodesArray>();
    textBoxNames.clear();
    textboxNodes->collectTextBoxes(mainTree.body()->children, textBoxNames);
}

void CWordMLImporter::warnOfTablesTooDeep() {
    if (tableNodes != nullptr && tableNodes->holdsTablesTooDeep()) warnTablesKeptAsParagraphs(*block, kMaxTableNesting);
}

void CWordMLImporter::hasMainStory() {
    throwIfNull(mainTree.body(), __LINE__, unit::kWordMLImport);
    importPart(mainTree.body(), StoryWalk::paragraphs);
    keepStoryHolders();
    elementRelease.setSectionsAtBodyLevel(mainTree.sectionsAtBodyLevel());
    paragraphs->releaseWalkedParagraphs([this](xmlNode* paragraph) { elementRelease.releaseParagraph(paragraph); });
    // In a long body, the paragraphs and rows the walks pass are freed beside them from now on; a short one
    // is not worth a thread's start.
    constexpr std::int32_t kLeastElementsFreedOnThread = 1024;
    if (paragraphs->topLevelElements() >= kLeastElementsFreedOnThread) mainTree.freeElementsOnThread();
    block->mainStoryElements = paragraphs->topLevelElements();
    block->mainStoryElementsWalked = 0;
    answerYes();
}

// The request's own code stays in the block (absent) unless the list has a further node.
void CWordMLImporter::answerStory(TNodesArray* list, bool withKind, bool withShapeName) {
    const TNode* node = list != nullptr ? list->next() : nullptr;
    if (node == nullptr) return;
    if (withKind) {
        block->storyType = node->storyType;
        block->storyMark = node->storyMark;
    }
    if (withShapeName) {
        // At most 127 bytes, cut before a character that would not fit whole.
        std::size_t length = std::min<std::size_t>(node->shapeId.size(), kStoryNameBytes - 1);
        while (length > 0 && length < node->shapeId.size() &&
               (static_cast<unsigned char>(node->shapeId[length]) & 0xC0) == 0x80)
            --length;
        std::memcpy(block->storyName, node->shapeId.data(), length);
        block->storyName[length] = '\0';
    }
    importPart(node->node, node->walk);
    // A table's story is as long as its rows: the rows behind the walk go while it goes on.
    if (list == tableNodes.get())
        paragraphs->releaseWalkedRows([this](xmlNode* row) { elementRelease.releaseRow(row); });
    noteDeliveredStory(list, node->node);
    answerYes();
}

void CWordMLImporter::hasHeaderStory() { answerStory(headerNodes.get(), true, false); }
void CWordMLImporter::hasFooterStory() { answerStory(footerNodes.get(), true, false); }
void CWordMLImporter::hasCommentStory() { answerStory(commentNodes.get(), false, false); }
void CWordMLImporter::hasFootnoteStory() { answerStory(footnoteNodes.get(), false, false); }
void CWordMLImporter::hasEndnoteStory() { answerStory(endnoteNodes.get(), false, false); }
void CWordMLImporter::hasGraphicStory() { answerStory(textboxNodes.get(), false, true); }
void CWordMLImporter::hasTableStory() { answerStory(tableNodes.get(), true, false); }

void CWordMLImporter::importPart(xmlNode* element, StoryWalk storyWalk) {
    throwIfNull(paragraphs.get(), __LINE__, unit::kWordMLImport);
    paragraphs->clear();
    elementRelease.releaseStory(std::exchange(storyToRelease, nullptr));
    // The main story is the long one: its gathering is shown and may be stopped.
    paragraphs->fill(element, storyWalk, block->storyNumber == storykind::kMain ? block->progressWindow : nullptr);
    current = {};
    lastAccepted = {};
    keptEnclosures = {};
    if (paragraphRecords != nullptr) paragraphRecords->valid = false;
    laidProperties = {};
    currentSimpleField = nullptr;
    currentHyperlink = nullptr;
    linkFieldOpen = false;
    replayPosition = false;
    rowEndPending = false;
    pendingEndMark = 0;
    pending.clear();
    pendingOffset = 0;
    stretches.clear();
    prepareCommentInformation(element);
    gatherStoryPictures(element);
}

bool CWordMLImporter::nextPosition(WalkItem& item) {
    if (replayPosition) {
        replayPosition = false;
        item = current;
        return true;
    }
    if (paragraphs == nullptr || !paragraphs->nextItem(item)) return false;
    // The engine paces the main story's progress by the body's elements walked.
    if (block->storyNumber == storykind::kMain) block->mainStoryElementsWalked = paragraphs->topLevelElementsWalked();
    return true;
}

void CWordMLImporter::endSheet() {
    throwIfNull(block->fonts, __LINE__, unit::kWordMLImport);
    declaredFonts.putInOrder(*block->fonts);
    answerYes();
}

void CWordMLImporter::endDocument() {
    textBoxNames.clear();
    storyToRelease = nullptr;
    elementRelease.clear();
    // Freeing a large document's tree takes a while: Stop is heard while it goes.
    mainTree.clearStoppably(__LINE__, unit::kWordMLImport);
    answerYes();
}
