#include "export/rtf/CRTFExporter.h"

#include <algorithm>
#include <functional>
#include <cstring>
#include <new>

#include "engine/translators/TranslatorRequest.h"
#include "export/rtf/CRTFExtruder.h"
#include "export/rtf/CRTFFile.h"
#include "export/rtf/pictures/CRTFGraphic.h"
#include "export/rtf/pictures/RTFPictureHexSize.h"
#include "engine/export/output/SizeLimitedFile.h"
#include "export/rtf/layout/CRTFHdrFtr.h"
#include "export/rtf/tables/CRTFTable.h"
#include "engine/export/stories/StoryOnDemand.h"
#include "foundation/CFail.h"
#include "foundation/SourceUnits.h"
#include "foundation/files/CFile.h"
#include "foundation/FailureCode.h"
#include "foundation/memory/Memory.h"
#include "model/story/StoryKinds.h"
#include "model/params/XParamBlock.h"

namespace {

constexpr std::int16_t kMainSelector = 11;

// Control words of a header or footer by its kind: first page, default (left and right pages alike
// unless facing), even (left) pages.
const char* const kHeaderWords[3] = {"headerf", "header", "header"};
const char* const kFacingHeaderWords[3] = {"headerf", "headerr", "headerl"};
const char* const kFooterWords[3] = {"footerf", "footer", "footer"};
const char* const kFacingFooterWords[3] = {"footerf", "footerr", "footerl"};

bool differsAndBothSet(std::int32_t a, std::int32_t b) {
    return a != 0 && b != 0 && a != b;
}

}  // namespace

CRTFExporter::CRTFExporter(const TranslatorDescriptor* descriptor) : CExporter(descriptor) {}

CRTFExporter::~CRTFExporter() {
    clearStories();
    if (sheetOpen) abandonSheet();
    disposeObject(emitter);
}

CRTFFile* CRTFExporter::makeEmitter(XParamBlock* sheetBlock, CFile* output) {
    return new (std::nothrow) CRTFFile(sheetBlock, output, this);
}

std::int32_t CRTFExporter::dispatch(XParamBlock* requestBlock) {
    ++dispatchDepth;
    const std::int32_t answer = CExporter::dispatch(requestBlock);
    --dispatchDepth;
    if (answer == 0) return answer;
    // A request nested in a story delivered in place fails the request that asked for the story.
    if (dispatchDepth > 0) {
        if (nestedFailure == 0) nestedFailure = static_cast<std::int16_t>(answer);
        return answer;
    }
    // A sheet that failed is not finished later: nothing of it stays on disk.
    if (sheetOpen) {
        clearStories();
        abandonSheet();
    }
    return answer;
}

void CRTFExporter::abandonSheet() {
    sheetOpen = false;
    disposeObject(emitter);
    releaseFile();
    constexpr std::uint32_t kReadWrite = kGenericRead | kGenericWrite;
    CFile* partial = new (std::nothrow) CFile(sheetOutput.name, sheetOutput.folder, 0, 0, 0, 0, kReadWrite, kReadWrite);
    if (partial != nullptr) partial->remove();
    disposeObject(partial);
}

void CRTFExporter::clearStories() {
    currentExtruder = nullptr;
    mainExtruder.reset();
    graphics.clear();
    graphicPlaces.clear();
    streamedGraphics.clear();
    writtenGraphics.clear();
    headers.clear();
    footers.clear();
    headerPlaces.clear();
    footerPlaces.clear();
    tables.clear();
    footnotes.clear();
    endnotes.clear();
    comments.clear();
    streamedSideStories.clear();
    writtenHeaders.clear();
    writtenFooters.clear();
    storyAwaited = AwaitedStory{};
}

void CRTFExporter::beginSheet() {
    // A sheet's stories and body belong to that sheet alone.
    clearStories();
    disposeObject(emitter);
    depth = 0;
    std::fill(std::begin(tableLevels), std::end(tableLevels), TableLevel{});
    sheetOutput = block->fileSpec;
    sheetOpen = true;
    emitter = makeEmitter(block, file);
    throwIfNull(emitter, __LINE__, unit::kRtfExport);
    if (StoryOnDemand* engine = currentStoryOnDemand()) {
        for (const std::int16_t kind : {exportkind::kHeader, exportkind::kFooter, exportkind::kComment,
                                        exportkind::kFootnote, exportkind::kEndnote})
            engine->holdStoriesForReferences(kind);
    }
    answerYes();
}

template <typename Stories, typename... Arguments>
typename Stories::value_type::element_type* CRTFExporter::keepStory(Stories& stories, const Arguments&... arguments) {
    using Extruder = typename Stories::value_type::element_type;
    throwIfNull(emitter, __LINE__, unit::kRtfExport);
    auto* extruder = new (std::nothrow) Extruder(emitter, block->selector, arguments...);
    throwIfNull(extruder, __LINE__, unit::kRtfExport);
    std::unique_ptr<Extruder> owned(extruder);
    raisingOutOfMemory(__LINE__, unit::kRtfExport, [&] { stories.push_back(std::move(owned)); });
    currentExtruder = extruder;
    answerYes();
    return extruder;
}

void CRTFExporter::beginHeaderStory() {
    if (beginHeldStory()) return;
    keepHeaderOrFooter(headers, headerPlaces);
}

void CRTFExporter::beginFooterStory() {
    if (beginHeldStory()) return;
    keepHeaderOrFooter(footers, footerPlaces);
}

// The first story of a mark is the one its sections get.
void CRTFExporter::keepHeaderOrFooter(std::vector<std::unique_ptr<CRTFHdrFtr>>& stories, PlaceByMark& places) {
    keepStory(stories, block->storyType, block->storyMark);
    raisingOutOfMemory(__LINE__, unit::kRtfExport, [&] { places.try_emplace(block->storyMark, stories.size() - 1); });
}

void CRTFExporter::beginCommentStory() {
    if (beginHeldStory()) return;
    keepStory(comments);
}

void CRTFExporter::beginFootnoteStory() {
    if (beginHeldStory()) return;
    keepStory(footnotes);
}

void CRTFExporter::beginEndnoteStory() {
    if (beginHeldStory()) return;
    keepStory(endnotes);
}

// The first story of a name is the one its shapes get. The text box a shape asked for is written as it
// comes instead, unless a story of its name is kept already (one delivered for another name).
void CRTFExporter::beginGraphicStory() {
    const char* const named = block->storyName;
    const std::string name(named, std::find(named, named + sizeof block->storyName, '\0'));
    const auto written = writtenGraphics.find(name);
    if (graphicAwaited == nullptr || name != graphicAwaited || graphicPlaces.contains(name)) {
        CRTFGraphic* const graphic = keepStory(graphics, block->storyName);
        const std::size_t place = graphics.size() - 1;
        bool first = false;
        raisingOutOfMemory(__LINE__, unit::kRtfExport, [&] { first = graphicPlaces.try_emplace(graphic->name(), place).second; });
        if (first && written != writtenGraphics.end()) graphic->takeUp(written->second);
        return;
    }
    graphicAwaited = nullptr;
    CRTFGraphic* const graphic = keepStory(streamedGraphics, block->storyName);
    graphic->stream();
    // Each shape of the name has the box delivered afresh: it goes on from where the one before left.
    if (written != writtenGraphics.end()) graphic->takeUp(written->second);
    raisingOutOfMemory(__LINE__, unit::kRtfExport, [&] { graphicsBeingWritten.push_back(graphic->name()); });
    if (graphicInShape) emitter->writeFormat("{\\shptxt ");
}

void CRTFExporter::beginTableStory() {
    CRTFTable* const story = keepStory(tables, block->storyMark, block->storyRows);
    // The table its anchor asked for is written as it comes, at the level made ready for it; any other
    // table (one stored under another mark) is kept until an anchor finds it by its mark.
    if (tableAwaited == 0 || streamedTable != nullptr || story->storyMark() != tableLevels[depth].storyMark) return;
    const bool otherOfMark = std::any_of(tables.begin(), tables.end() - 1, [story](const std::unique_ptr<CRTFTable>& kept) {
        return kept->storyMark() == story->storyMark();
    });
    if (otherOfMark) return;
    tableLevels[depth].rowCount = story->storyRows();
    story->stream();
    streamedTable = story;
}

// RTF writes a picture at every drawing: a picture of 4 MiB drawn six hundred times makes a file of 5
// GB, refused at its limit only after minutes of writing, and so does a header drawing a 1 MiB logo in
// each of 2,100 sections. The drawings are counted from the storage (each repeated picture decoded once),
// and only the picture data is counted, so a file this refuses would pass the limit whatever else it
// held.
void CRTFExporter::refusePicturesPastSizeLimit() {
    StoryOnDemand* engine = currentStoryOnDemand();
    if (engine == nullptr) return;
    const std::uint64_t limit = outputSizeLimitInForce();
    std::uint64_t bytes = 0;
    engine->visitRepeatedPictures([&](const CPicture& picture, std::int64_t drawings) {
        const std::uint64_t each = rtfPictureHexBytes(picture);
        // Past the limit already: no sum needs to go on (nor overflow).
        if (bytes > limit || each == 0 || drawings <= 0) return;
        const auto times = static_cast<std::uint64_t>(drawings);
        bytes = times > (limit + 1 - bytes) / each ? limit + 1 : bytes + each * times;
    });
    if (bytes > limit) throwFail(kOutputPastSizeLimit, __LINE__, unit::kRtfExport);
}

void CRTFExporter::beginMainStory() {
    throwIfNull(emitter, __LINE__, unit::kRtfExport);
    refusePicturesPastSizeLimit();
    mainExtruder.reset();
    auto* extruder = new (std::nothrow) CRTFExtruder(emitter, kMainSelector);
    throwIfNull(extruder, __LINE__, unit::kRtfExport);
    mainExtruder.reset(extruder);
    currentExtruder = extruder;
    sawFirstRun = 0;
    answerYes();
}

void CRTFExporter::doText() {
    XParamBlock* const request = block;
    const bool mainStoryRun = request->storyNumber == storykind::kMain;
    // The first section is the main story's: runs of stories delivered inside it do not replace it.
    if (mainStoryRun && sawFirstRun == 0) {
        copyXPage(&sectionRecord, &request->page);
        sawFirstRun = 1;
    }
    if (currentExtruder != nullptr) {
        CRTFExtruder* const extruder = currentExtruder;
        // A story replayed as it comes borrows the run's picture: only the runs it holds on copy it.
        const bool replayedNow = mainStoryRun && extruder == mainExtruder.get();
        extruder->takeRun(*request, replayedNow || extruder->streaming());
        if (replayedNow) extruder->replay(true);
        else if (extruder->streaming()) extruder->replayTaken();
        extruder->keepBorrowedPictures();
    }
    block = request;
    answerYes();
}

// A held side story being written as it comes is finished first.
void CRTFExporter::endSideStory() {
    endHeldStory();
    currentExtruder = nullptr;
    answerYes();
}

// A note or comment kept until the main story reaches its mark waits with every other one, packed.
void CRTFExporter::endWaitingStory() {
    endHeldStory();
    if (currentExtruder != nullptr) currentExtruder->packForms();
    endSideStory();
}

void CRTFExporter::endHeaderStory() { endSideStory(); }
void CRTFExporter::endFooterStory() { endSideStory(); }
void CRTFExporter::endCommentStory() { endWaitingStory(); }
void CRTFExporter::endFootnoteStory() { endWaitingStory(); }
void CRTFExporter::endEndnoteStory() { endWaitingStory(); }
void CRTFExporter::endGraphicStory() {
    if (!streamedGraphics.empty() && currentExtruder == streamedGraphics.back().get()) finishStreamedGraphic();
    endSideStory();
}

void CRTFExporter::finishStreamedGraphic() {
    CRTFGraphic& graphic = *streamedGraphics.back();
    graphic.replayRest();
    raisingOutOfMemory(__LINE__, unit::kRtfExport, [&] { writtenGraphics.insert_or_assign(graphic.name(), graphic.carried()); });
}

void CRTFExporter::endTableStory() {
    if (currentExtruder != nullptr && currentExtruder == streamedTable) streamedTable->replayRest();
    endSideStory();
}

void CRTFExporter::endMainStory() {
    if (mainExtruder != nullptr) {
        mainExtruder->replay(true);
        mainExtruder->closeOpenFields();
        mainExtruder.reset();
    }
    currentExtruder = nullptr;
    answerYes();
}

void CRTFExporter::endSheet() {
    if (emitter != nullptr) {
        emitter->writeDocumentStart();
        emitter->writeFontTable();
        emitter->writeColorTable();
        emitter->writeRevisionTable();
        emitter->writeStyleSheet();
        emitter->writeListTables();
        emitter->writeInfo(block->head);
        emitter->writeBackground();
        emitter->writeDocumentProperties(sectionRecord, block->head);
        emitter->finishHeader();
        emitter->copyBody();
        emitter->writeDocumentEnd();
    }
    clearStories();
    disposeObject(emitter);
    sheetOpen = false;
    answerYes();
}

void CRTFExporter::nextTableRow() {
    ++tableLevels[depth].rowIndex;
}

std::int32_t CRTFExporter::tableRowIndex() {
    return tableLevels[depth].rowIndex;
}

std::int16_t CRTFExporter::tableDepth() {
    return depth;
}

std::int32_t CRTFExporter::tableRowCount() {
    return tableLevels[depth].rowCount;
}

std::int16_t CRTFExporter::needsFacingHeaders(const XPage& page) {
    if (differsAndBothSet(page.evenHeaderRef, page.defaultHeaderRef)) return 1;
    return differsAndBothSet(page.evenFooterRef, page.defaultFooterRef) ? 1 : 0;
}

void CRTFExporter::writeHeaders(const XPage& page, std::int16_t facing) {
    writeHeader(page.evenHeaderRef, facing);
    writeHeader(page.defaultHeaderRef, facing);
    writeHeader(page.firstHeaderRef, facing);
}

void CRTFExporter::writeFooters(const XPage& page, std::int16_t facing) {
    writeFooter(page.evenFooterRef, facing);
    writeFooter(page.defaultFooterRef, facing);
    writeFooter(page.firstFooterRef, facing);
}

void CRTFExporter::writeHeader(std::int32_t mark, std::int16_t facing) {
    writeHeaderOrFooter(headers, headerPlaces, facing == 1 ? kFacingHeaderWords : kHeaderWords, mark, facing);
}

void CRTFExporter::writeFooter(std::int32_t mark, std::int16_t facing) {
    writeHeaderOrFooter(footers, footerPlaces, facing == 1 ? kFacingFooterWords : kFooterWords, mark, facing);
}

void CRTFExporter::writeHeaderOrFooter(std::vector<std::unique_ptr<CRTFHdrFtr>>& stories, const PlaceByMark& places,
                                       const char* const words[3], std::int32_t mark, std::int16_t) {
    // A section break inside a header or footer does not write headers again.
    if (mark == 0 || headerFooterDepth > 0 || emitter == nullptr) return;
    const auto found = places.find(mark);
    const std::int16_t kind = &stories == &headers ? exportkind::kHeader : exportkind::kFooter;
    ++headerFooterDepth;
    const std::int16_t code = failureCode([&] {
        if (found != places.end()) {
            replayKeptHeaderOrFooter(*stories[found->second], words);
            return;
        }
        writeHeldStory(kind, words, mark,
                       [kind, mark](StoryOnDemand& engine) { return engine.exportHeldStoryByMark(kind, mark); });
    });
    --headerFooterDepth;
    throwIfError(code, __LINE__, unit::kRtfExport);
}

void CRTFExporter::replayKeptHeaderOrFooter(CRTFHdrFtr& story, const char* const words[3]) {
    if (story.storyType() < CRTFHdrFtr::kFirstPage || story.storyType() > CRTFHdrFtr::kEven) return;
    emitter->writeFormat("{\\%s ", words[story.storyType()]);
    story.replay(false);
    emitter->writeFormat("}");
}

void CRTFExporter::writeNextNote(Extruders& notes, std::int16_t kind) {
    if (notes.empty()) {
        writeHeldStory(kind, nullptr, 0, [kind](StoryOnDemand& engine) { return engine.exportNextHeldStory(kind); });
        return;
    }
    std::unique_ptr<CRTFExtruder> note = std::move(notes.front());
    notes.pop_front();
    note->replay(true);
    note->closeStoryGroup();
}

// The story is written as the engine delivers it (beginHeldStory), into the group its kind opens: a long
// note, comment or header is never held whole. The awaited story stands while it is delivered, however
// that ends, and a story delivered inside it (a note in a comment) awaits its own.
void CRTFExporter::writeHeldStory(std::int16_t kind, const char* const* headerWords, std::int32_t mark,
                                  const std::function<std::int16_t(StoryOnDemand&)>& delivery) {
    struct AwaitedScope {
        AwaitedStory& awaited;
        const AwaitedStory outer;
        ~AwaitedScope() { awaited = outer; }
    } awaitedScope{storyAwaited, storyAwaited};
    storyAwaited = AwaitedStory{kind, headerWords, mark};
    const std::size_t streamedBefore = streamedSideStories.size();
    std::int16_t code = failureCode([&] { deliverInPlace(delivery); });
    // A delivery that failed before its end request leaves its story unfinished: it goes with the failure.
    if (streamedSideStories.size() > streamedBefore) streamedSideStories.resize(streamedBefore);
    throwIfError(code, __LINE__, unit::kRtfExport);
}

bool CRTFExporter::beginHeldStory() {
    const AwaitedStory awaited = storyAwaited;
    if (awaited.kind == 0 || awaited.kind != block->selector) return false;
    storyAwaited.kind = 0;
    const bool header = awaited.kind == exportkind::kHeader || awaited.kind == exportkind::kFooter;
    // A header of no kind a section names is written nowhere: its runs are not wanted.
    if (header && (block->storyType < CRTFHdrFtr::kFirstPage || block->storyType > CRTFHdrFtr::kEven)) return true;
    throwIfNull(emitter, __LINE__, unit::kRtfExport);
    auto* extruder = new (std::nothrow) CRTFExtruder(emitter, block->selector);
    throwIfNull(extruder, __LINE__, unit::kRtfExport);
    std::unique_ptr<CRTFExtruder> owned(extruder);
    raisingOutOfMemory(__LINE__, unit::kRtfExport, [&] {
        streamedSideStories.push_back(StreamedSideStory{std::move(owned), awaited.mark});
    });
    extruder->stream();
    if (header) {
        // Each section has its header delivered afresh: it goes on from where the one before left.
        const auto& written = awaited.kind == exportkind::kHeader ? writtenHeaders : writtenFooters;
        const auto before = written.find(awaited.mark);
        if (before != written.end()) extruder->takeUp(before->second);
        emitter->writeFormat("{\\%s ", awaited.headerWords[block->storyType]);
    }
    currentExtruder = extruder;
    answerYes();
    return true;
}

void CRTFExporter::endHeldStory() {
    if (streamedSideStories.empty() || currentExtruder != streamedSideStories.back().extruder.get()) return;
    CRTFExtruder& story = *streamedSideStories.back().extruder;
    story.replayRest();
    story.closeStoryGroup();
    const std::int16_t kind = story.storySelector();
    if (kind == exportkind::kHeader || kind == exportkind::kFooter) {
        auto& written = kind == exportkind::kHeader ? writtenHeaders : writtenFooters;
        const std::int32_t mark = streamedSideStories.back().mark;
        raisingOutOfMemory(__LINE__, unit::kRtfExport, [&] { written.insert_or_assign(mark, story.carried()); });
        emitter->writeFormat("}");
    }
    streamedSideStories.pop_back();
    currentExtruder = nullptr;
}

void CRTFExporter::writeNextComment() {
    writeNextNote(comments, exportkind::kComment);
}

void CRTFExporter::writeNextFootnote() {
    writeNextNote(footnotes, exportkind::kFootnote);
}

void CRTFExporter::writeNextEndnote() {
    writeNextNote(endnotes, exportkind::kEndnote);
}

template <typename Delivery>
bool CRTFExporter::deliverInPlace(Delivery&& delivery) {
    StoryOnDemand* const engine = currentStoryOnDemand();
    if (engine == nullptr) return false;
    CRTFExtruder* const savedExtruder = currentExtruder;
    XParamBlock* const savedBlock = block;
    std::int16_t answer = 0;
    nestedFailure = 0;
    std::int16_t code = failureCode([&] { answer = delivery(*engine); });
    if (code == 0) code = nestedFailure;
    nestedFailure = 0;
    currentExtruder = savedExtruder;
    block = savedBlock;
    throwIfError(code, __LINE__, unit::kRtfExport);
    return answer == 1;
}

void CRTFExporter::writeGraphic(const char* name, TextBoxPlace place) {
    if (name == nullptr || emitter == nullptr) return;
    const bool beingWritten = std::any_of(graphicsBeingWritten.begin(), graphicsBeingWritten.end(),
                                          [name](const char* other) { return std::strcmp(other, name) == 0; });
    if (beingWritten || graphicsBeingWritten.size() + 1 >= kTableLevels) return;
    const bool inShape = place == TextBoxPlace::inShape;
    // The box is written as the engine delivers it (beginGraphicStory): a long one is never held whole.
    const std::size_t streamedBefore = streamedGraphics.size();
    struct AwaitedScope {
        const char*& awaited;
        bool& inShape;
        const bool outerInShape;
        ~AwaitedScope() {
            awaited = nullptr;
            inShape = outerInShape;
        }
    } awaitedScope{graphicAwaited, graphicInShape, graphicInShape};
    graphicAwaited = name;
    graphicInShape = inShape;
    bool delivered = false;
    std::int16_t code = failureCode([&] {
        delivered = deliverInPlace([name](StoryOnDemand& engine) { return engine.exportStoryByName(name); });
    });
    graphicAwaited = nullptr;
    if (streamedGraphics.size() > streamedBefore) {
        // Again for a delivery that ended without its end request: what it left.
        if (code == 0) code = failureCode([&] { finishStreamedGraphic(); });
        graphicsBeingWritten.pop_back();
        streamedGraphics.pop_back();
        throwIfError(code, __LINE__, unit::kRtfExport);
        if (inShape) emitter->writeFormat("}");
        return;
    }
    throwIfError(code, __LINE__, unit::kRtfExport);
    if (!delivered) return;
    const auto found = graphicPlaces.find(name);
    if (found == graphicPlaces.end()) return;
    CRTFGraphic& story = *graphics[found->second];
    raisingOutOfMemory(__LINE__, unit::kRtfExport, [&] { graphicsBeingWritten.push_back(story.name()); });
    if (inShape) emitter->writeFormat("{\\shptxt ");
    code = failureCode([&] { story.replay(false); });
    graphicsBeingWritten.pop_back();
    throwIfError(code, __LINE__, unit::kRtfExport);
    if (inShape) emitter->writeFormat("}");
}

void CRTFExporter::writeTable(std::int32_t mark) {
    if (emitter == nullptr || depth + 1 >= kTableLevels) return;
    // A table inside itself would never end.
    for (std::int16_t level = 1; level <= depth; ++level) {
        if (tableLevels[level].storyMark == mark) return;
    }
    // The table is written as the engine delivers it, one level deeper: a long table is never held whole.
    // The level stands while it is delivered and written, however that ends.
    struct TableLevelScope {
        std::int16_t& depth;
        std::int16_t& awaited;
        CRTFTable*& streamed;
        CRTFTable* const outerStreamed;
        ~TableLevelScope() {
            --depth;
            awaited = 0;
            streamed = outerStreamed;
        }
    } level{depth, tableAwaited, streamedTable, streamedTable};
    ++depth;
    tableLevels[depth] = TableLevel{mark, 0, 0};
    tableAwaited = 1;
    streamedTable = nullptr;
    const bool delivered = deliverInPlace([mark](StoryOnDemand& engine) { return engine.exportStoryByMark(mark); });
    tableAwaited = 0;
    if (!delivered) return;
    CRTFTable* story = streamedTable;
    std::int16_t code = 0;
    if (story == nullptr) {
        const auto found = std::find_if(tables.begin(), tables.end(),
                                        [mark](const std::unique_ptr<CRTFTable>& kept) { return kept->storyMark() == mark; });
        if (found == tables.end()) return;
        story = found->get();
        tableLevels[depth] = TableLevel{mark, story->storyRows(), 0};
        code = failureCode([&] { story->replay(false); });
    } else {
        // What a delivery that ended without its end request left.
        code = failureCode([&] { story->replayRest(); });
    }
    // Every anchor has its table delivered afresh, so a written table's runs go at once: kept until the
    // sheet ends, the tables of a long document held hundreds of megabytes. Tables written inside this
    // one have gone already, so the list may have moved: the story is found again.
    tables.erase(std::find_if(tables.begin(), tables.end(),
                              [story](const std::unique_ptr<CRTFTable>& kept) { return kept.get() == story; }));
    throwIfError(code, __LINE__, unit::kRtfExport);
}

CBaseTranslator* makeRTFExporter(const TranslatorDescriptor* descriptor) {
    return new (std::nothrow) CRTFExporter(descriptor);
}
