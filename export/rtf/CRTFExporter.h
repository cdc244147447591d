#pragma once
// The RTF exporter: turns the export engine's requests into an RTF file through its emitter (CRTFFile)
// and one extruder per story (CRTFExtruder).
//
// The main story streams into the emitter, run by run. Where it reaches a place that a side story belongs
// to (a section's headers and footers, a note or comment reference, a table or text-box anchor), the
// emitter calls back into the exporter (RTFStoryPlacer), which has the engine deliver the stored story at
// once (StoryOnDemand) and writes it in place as it comes (CRTFExtruder::stream), holding a row at most,
// never the whole story. Headers, footers, notes and comments are held by the engine for their
// references, asked at the begin of each sheet; since nothing of a story is kept once written, each
// reference has its story delivered afresh. An engine that offers them before the main story instead
// (one that does not hold them) has them kept in their extruders and replayed at their references. At
// the end of the sheet the emitter writes the document head in front of the body.
//
// Field and bookmark stories are refused. Nested tables are followed at most kTableLevels - 1 deep, and a
// table, text box, header or footer that is already being written is not entered again, so a story that
// refers to itself ends. A failed request (or an exporter disposed in the middle of a sheet) leaves no
// output file and no body file.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/translators/CExporter.h"
#include "export/rtf/CRTFExtruder.h"
#include "export/rtf/RTFStoryPlacer.h"
#include "foundation/files/FileSpec.h"
#include "model/records/section/XPage.h"
#include "model/story/TableNesting.h"

class CFile;
class CRTFFile;
class CRTFGraphic;
class CRTFHdrFtr;
class CRTFTable;
class StoryOnDemand;

class CRTFExporter : public CExporter, public RTFStoryPlacer {
public:
    // The main story's level and one for each table nested in it that the writers follow.
    static constexpr int kTableLevels = kMaxTableNesting + 1;

    explicit CRTFExporter(const TranslatorDescriptor* descriptor);
    ~CRTFExporter() override;

    std::int32_t dispatch(XParamBlock* requestBlock) override;

    // RTFStoryPlacer.
    void nextTableRow() override;
    std::int32_t tableRowIndex() override;
    std::int16_t tableDepth() override;
    std::int32_t tableRowCount() override;
    std::int16_t needsFacingHeaders(const XPage& page) override;
    void writeHeaders(const XPage& page, std::int16_t facing) override;
    void writeFooters(const XPage& page, std::int16_t facing) override;
    void writeHeader(std::int32_t mark, std::int16_t facing) override;
    void writeFooter(std::int32_t mark, std::int16_t facing) override;
    void writeNextComment() override;
    void writeNextFootnote() override;
    void writeNextEndnote() override;
    void writeGraphic(const char* name, TextBoxPlace place) override;
    void writeTable(std::int32_t mark) override;

protected:
    // The emitter of a sheet; tests give one that records its calls.
    virtual CRTFFile* makeEmitter(XParamBlock* sheetBlock, CFile* output);

    void beginSheet() override;
    void beginHeaderStory() override;
    void beginFooterStory() override;
    void beginCommentStory() override;
    void beginFootnoteStory() override;
    void beginEndnoteStory() override;
    void beginGraphicStory() override;
    void beginTableStory() override;
    void beginMainStory() override;
    void doText() override;
    void endHeaderStory() override;
    void endFooterStory() override;
    void endCommentStory() override;
    void endFootnoteStory() override;
    void endEndnoteStory() override;
    void endGraphicStory() override;
    void endTableStory() override;
    void endMainStory() override;
    void endSheet() override;

private:
    struct TableLevel {
        std::int32_t storyMark;
        std::int32_t rowCount;
        std::int32_t rowIndex;
    };
    // The notes waiting for their references, taken from the front as the main story reaches them.
    using Extruders = std::deque<std::unique_ptr<CRTFExtruder>>;
    // Where the first header (or footer) of each mark is kept: a document of a section to a page has tens
    // of thousands, and every section looks its own up.
    using PlaceByMark = std::unordered_map<std::int32_t, std::size_t>;
    // Where the first text box of each name is kept, of those not written as they came (a box stored under
    // another name than its shape asked for): a document of tens of thousands of boxes looked each one up
    // through all those before it.
    using PlaceByName = std::unordered_map<std::string, std::size_t>;

    // Files a new extruder and makes it the one that takes the runs.
    template <typename Stories, typename... Arguments>
    typename Stories::value_type::element_type* keepStory(Stories& stories, const Arguments&... arguments);
    void endSideStory();
    // Writes the rest of the text box being written as it comes, and keeps what it leaves for the next.
    void finishStreamedGraphic();
    void endWaitingStory();
    // Refuses, as a write past the limit would, a sheet whose repeated pictures alone (in the main text,
    // and in headers and footers written at many sections) would take the file past the output's size
    // limit, before any of them is written.
    void refusePicturesPastSizeLimit();
    void keepHeaderOrFooter(std::vector<std::unique_ptr<CRTFHdrFtr>>& stories, PlaceByMark& places);
    void writeHeaderOrFooter(std::vector<std::unique_ptr<CRTFHdrFtr>>& stories, const PlaceByMark& places,
                             const char* const words[3], std::int32_t mark, std::int16_t facing);
    // A header or footer the engine offered before the main story, replayed in its kind's group.
    void replayKeptHeaderOrFooter(CRTFHdrFtr& story, const char* const words[3]);
    void writeNextNote(Extruders& notes, std::int16_t kind);
    // A side story the engine holds for its reference, written as the engine delivers it where the main
    // text refers to it.
    void writeHeldStory(std::int16_t kind, const char* const* headerWords, std::int32_t mark,
                        const std::function<std::int16_t(StoryOnDemand&)>& delivery);
    // At a begin request: whether it is the held story awaited, which then streams.
    bool beginHeldStory();
    // At an end request: writes what the held story being delivered has left, and lets it go.
    void endHeldStory();
    // Lets the engine deliver a story in place; the runs it sends go to a new extruder, after which the
    // extruder and block of the request being handled are current again.
    template <typename Delivery>
    bool deliverInPlace(Delivery&& delivery);
    void clearStories();
    // Disposes the emitter (and its body file) and deletes the sheet's output file.
    void abandonSheet();

    std::vector<std::unique_ptr<CRTFGraphic>> graphics;
    PlaceByName graphicPlaces;
    // The text boxes being written as they are delivered, the innermost last, and what the last one
    // written of each name left for the next (CRTFExtruder::Carried).
    std::vector<std::unique_ptr<CRTFGraphic>> streamedGraphics;
    std::unordered_map<std::string, CRTFExtruder::Carried> writtenGraphics;
    // While a shape has its text box delivered: the name it asked for, until the box's begin request
    // came, and whether the box stands inside the shape.
    const char* graphicAwaited = nullptr;
    bool graphicInShape = false;
    // While a held side story is delivered: its kind until its begin request came (0 otherwise), and for
    // a header or footer the words of its kinds and the mark its section asked for.
    struct AwaitedStory {
        std::int16_t kind = 0;
        const char* const* headerWords = nullptr;
        std::int32_t mark = 0;
    };
    AwaitedStory storyAwaited;
    // The held side stories being written as they come, the innermost last, each with its mark.
    struct StreamedSideStory {
        std::unique_ptr<CRTFExtruder> extruder;
        std::int32_t mark;
    };
    std::vector<StreamedSideStory> streamedSideStories;
    // What the last delivery of each header or footer left for the next section's (CRTFExtruder::Carried).
    std::unordered_map<std::int32_t, CRTFExtruder::Carried> writtenHeaders;
    std::unordered_map<std::int32_t, CRTFExtruder::Carried> writtenFooters;
    std::vector<std::unique_ptr<CRTFHdrFtr>> headers;
    std::vector<std::unique_ptr<CRTFHdrFtr>> footers;
    PlaceByMark headerPlaces;
    PlaceByMark footerPlaces;
    std::vector<std::unique_ptr<CRTFTable>> tables;
    std::unique_ptr<CRTFExtruder> mainExtruder;
    CRTFExtruder* currentExtruder = nullptr;
    TableLevel tableLevels[kTableLevels] = {};
    CRTFFile* emitter = nullptr;
    Extruders footnotes;
    Extruders endnotes;
    Extruders comments;
    XPage sectionRecord{};
    std::int16_t sawFirstRun = 0;
    std::int16_t depth = 0;
    // While a table's anchor has it delivered: 1 until its begin request came, and the table then
    // written as it comes (null when it is not, as a table stored under another mark).
    std::int16_t tableAwaited = 0;
    CRTFTable* streamedTable = nullptr;
    std::vector<const char*> graphicsBeingWritten;  // names of the text boxes being written
    std::int16_t headerFooterDepth = 0;             // headers or footers being written
    std::int16_t dispatchDepth = 0;  // requests being handled, the nested ones included
    std::int16_t nestedFailure = 0;  // the first failure of a request nested in a delivery in place
    FileSpec sheetOutput{};
    bool sheetOpen = false;  // a sheet began and has not ended
};

// The RTF translator's factory: a new exporter, or null without memory.
CBaseTranslator* makeRTFExporter(const TranslatorDescriptor* descriptor);
