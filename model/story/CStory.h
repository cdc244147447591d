#pragma once
// One story of a document (the main text, a header, a note, a table's text, ...) kept in the storage.
// The import engine makes a story per story of its input and appends the importer's text chunk by chunk
// with its formatting; the export engine finds the story again and reads it back as it plays it.
//
// The element tree of a story, under its parent element:
//
//     <footnoteStory0012 StoryType=".." StoryMark=".." StoryName="..">   (StoryKinds.h names it)
//       <TEXT>the story text, every unit, control codes included</TEXT>
//       <FORM Formz="3"> <Form000 .../> <Form001 .../> <Form002 .../> </FORM>
//       <RULE Rulez="1"> <Rule000 .../> </RULE>
//       <PAGE Pagez="1"> <Page000 .../> </PAGE>
//       <Picture000001 .../>                                            (one per picture anchor)
//       <Picture000002 ... fSame="1"/>          (a picture drawn again: its bytes are picture 1's)
//     </footnoteStory0012>
//
// Each run element holds one formatting record as its writer stores it: its own position (the index of
// its first UTF-16 unit in the story text) and only the fields that differ from the run before it,
// marked by change bits. Run 0 holds every field, so loading rebuilds run i on top of a copy of run i-1.
// A new run starts only where the formatting, an anchor or the script of the text changes; a field-text
// run (FieldRunText.h) and a bookmark's mark (BookmarkRuns.h) are never split by script. A character of the content that is one of the story's
// own codes is kept as an escaped unit, an anchor run whose record carries it (EscapedUnit.h).
//
// Writing (StoryText.cpp, StoryRuns.cpp): appendChunk / appendText store text and runs. A run record
// that cannot be written is dropped and the story goes on; the next run of that kind is then stored
// whole, so the records read back never drift from what was meant.
// Reading (CStory.cpp): loadAll walks each run list once, in document order, and hands out the text and
// the three run arrays, each ended by a sentinel whose position is INT_MAX (RunLookup.h). The caller
// owns what it receives and releases it with freeLoadedStory.
//
// Failures raise CFail in unit "BStory" (12 lacking memory or an element, 22 bad data or a story that
// would pass the units it may hold, StoryUnitLimit.h, -9999 on Stop).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "foundation/CBase.h"
#include "model/params/XParamBlock.h"
#include "model/records/character/XForm.h"
#include "model/records/paragraph/XRule.h"
#include "model/records/section/XPage.h"
#include "model/storage/CStream.h"
#include "model/storage/PendingWrites.h"
#include "model/storage/StoredTextWindow.h"
#include "model/story/LoadedStoryParts.h"
#include "model/story/ProgressReporter.h"
#include "model/story/ProgressSink.h"
#include "model/story/StoryKinds.h"
#include "model/story/StoryRowCount.h"
#include "model/story/StoredPictures.h"

class CPicture;

class CStory : public CBase, private PendingWriter {
public:
    // A run list's count as the story grew it: -1 until it is read from the list, at the first run
    // written; `unstored` while the list holds another.
    struct RunListCount {
        std::int32_t runs = -1;
        bool unstored = false;
    };

    // Opens the story (see open). The owner value is kept and not used.
    CStory(XParamBlock* host, CStream* parentStream, const void* ownerValue, std::int16_t kind, std::int32_t mark,
           std::int16_t create, const char* attributeName = nullptr, const void* attributeValue = nullptr,
           std::int16_t attributeType = 0);
    // A scratch story "nullStory0000" outside every document, without host and header.
    CStory();
    // Releases the five streams; the elements stay in their document.
    ~CStory() override;
    CStory(const CStory&) = delete;
    CStory& operator=(const CStory&) = delete;

    // With create 1: a new story element under the parent (an unattached one without a parent) with its
    // children TEXT, FORM, RULE and PAGE, and, with a host, the header "StoryType %l StoryMark %l
    // StoryName %s" from the host's storyType, storyMark and storyName. With create 0: finds the
    // parent's first child of the story's name, or, when an attribute name is given, the first child of
    // that name whose attribute has the value (compared as attributeType, CStream.h's childmatch), and
    // its four children. A failure leaves the story without streams and passes the CFail on.
    virtual void open(XParamBlock* host, CStream* parentStream, const void* ownerValue, std::int32_t reserved,
                      std::int16_t kind, std::int32_t mark, std::int16_t create, const char* attributeName,
                      const void* attributeValue, std::int16_t attributeType);
    // Takes the story element and everything in it out of its document. Answers 0.
    virtual std::int16_t removeFromStorage();

    // Loads the story whole. Each output may be null when the caller does not want it.
    //   text, textLength: a new UTF-16 buffer (0 after the last unit) and its length; left as they were
    //                     when the story has no text;
    //   forms/formCount, rules/ruleCount, pages/pageCount: the run arrays with their counts, the sentinel
    //                     counted;
    //   storyType, storyMark, storyName: the header; an absent attribute leaves its place as it was.
    // The progress sink (or null) is told about the loading and polled for Stop, with the report counter
    // starting at reportBase + 1. A run count of 0 or a missing count raises CFail 22, a Stop -9999; on a
    // failure the outputs are left as they were and nothing is leaked.
    virtual void loadAll(char16_t** text, std::int32_t* textLength, XForm** forms, std::int32_t* formCount,
                         XRule** rules, std::int32_t* ruleCount, XPage** pages, std::int32_t* pageCount,
                         std::int32_t* storyType, std::int32_t* storyMark, char (*storyName)[kStoryNameBytes],
                         ProgressSink* progress, std::int32_t reportBase);
    // Loads the header and the text as loadAll does, but no run: an export walks the runs as it goes
    // (StoryRunWalk.h) instead of holding every one of them.
    virtual void loadText(char16_t** text, std::int32_t* textLength, std::int32_t* storyType, std::int32_t* storyMark,
                          char (*storyName)[kStoryNameBytes], ProgressSink* progress, std::int32_t reportBase);
    // Reads the header as loadText does, and opens the text in the window instead of loading it: the
    // window counts the units now and decodes them as they are asked for (StoredTextWindow.h), so the
    // text is not held twice, in the storage and loaded. Raises what loadText raises, leaving the header's
    // places as they were.
    virtual void openText(StoredTextWindow& text, std::int32_t* storyType, std::int32_t* storyMark,
                          char (*storyName)[kStoryNameBytes], ProgressSink* progress, std::int32_t reportBase);
    // Has no effect; a place to look at the runs of a chunk while debugging.
    virtual void traceRuns(const XForm* forms, std::int32_t formCount, const XRule* rules, std::int32_t ruleCount,
                           const XPage* pages, std::int32_t pageCount);

    // Appends the block's text run (textEncoding, textLength, textBuffer) with the block's records.
    // 8-bit text is converted to UTF-16 first.
    virtual void appendChunk(XParamBlock* block);
    // Appends the units with their formatting. The records are the formatting of every unit and come
    // back changed: change bits and position cleared for the last unit, the anchor, script hint, text
    // encoding and fonts of the last unit, and no picture after a picture anchor. The table anchor id is
    // the id of code 10. Text that would take the story past the units it may hold is refused whole
    // (CFail 22 with its reason, StoryUnitLimit.h); a failure to store the text raises its CFail, from
    // here or from whatever stores the text kept (storePendingText).
    virtual void appendText(const char16_t* text, std::int32_t length, XForm* form, XRule* rule, XPage* page,
                            std::int16_t tableId);

    // Append the record as the next run of its kind, at the current text position. Never raise.
    virtual void writeForm(XForm* form);
    virtual void writeRule(XRule* rule);
    virtual void writePage(XPage* page);
    // Stores the picture as "Picture%06d" under the story; number -1 takes the next automatic number. A
    // picture whose bytes the story stored before is stored as a reference to them (StoredPictures.h).
    // Never raises; the picture stays with the caller.
    virtual void writePicture(CPicture* picture, std::int32_t number);
    // Stores the story's table-row count ("StoryRows %l"); raises what the storage raises.
    virtual void writeRows(std::int32_t count);
    // Stores the run count of each list that gained runs since its count was stored last. The story
    // keeps its counts while it is written, for a count rewritten at every run was a good part of what
    // a short story (a note, a bookmark's text) cost: the importer stores them when the story ends, a
    // load or a walk of the runs stores them first, a save of the storage stores them while the story
    // is open (PendingWrites.h), and the story's end stores what is left, failures ignored, for a
    // scratch story. Raises what the storage raises; a count not stored stays to store. The text
    // appended and not stored yet is stored first (storePendingText).
    void writeRunCounts();
    // Stores the text appended since it was stored last. Appended text is kept and stored some sixteen
    // thousand units at a time, where storing each chunk (a word or two) was a good part of appending
    // it; whatever reads the story's text, saves its storage or ends the story stores it first. Raises
    // what the storage raises; the text kept is dropped either way.
    void storePendingText();

    // Set the record's change bits against the last run written of its kind (all 64 bits until the first
    // run is written) and answer 1 when the record must start a new run; a record whose uniqueBits
    // differ starts one without a bit. Bits are set, never cleared.
    virtual std::int16_t markFormChanges(XForm* form);
    virtual std::int16_t markRuleChanges(XRule* rule);
    virtual std::int16_t markPageChanges(XPage* page);

    // Read run element number index on top of what the record holds (first 1: on top of zeros). A
    // missing or unreadable element leaves the record as it was. The character record never keeps a
    // picture. Never raise.
    virtual void readForm(XForm* form, std::int32_t index, std::int16_t first);
    virtual void readRule(XRule* rule, std::int32_t index, std::int16_t first);
    virtual void readPage(XPage* page, std::int32_t index, std::int16_t first);
    // A new picture from "Picture%06d", owned by the caller, a reference followed to the bytes it names;
    // null when there is none, its reference is damaged or it cannot be made.
    virtual CPicture* readPicture(std::int32_t number);
    // Hands visit each picture of the story drawn more than once, read once, with its number of drawings
    // (StoredPictures.h).
    void visitRepeatedPictures(const std::function<void(const CPicture&, std::int64_t drawings)>& visit) const;
    // The stored table-row count; 0 when there is none.
    virtual std::int32_t readRows();

    // Shows the report counter at most every 80 ms and polls the sink at every call; a Stop raises
    // -9999. Without a sink nothing happens.
    virtual void progress(ProgressSink* sink);

    CStream* getStoryStream() const { return storyStream; }
    std::int32_t getUnitCount() const { return unitCount; }
    std::int32_t getPictureCount() const { return pictureCount; }
    std::int32_t getReportCount() const { return reporter.nextCounter(); }
    // From here on the runs of appended text keep the script (encoding, hint and fonts) of the records
    // they are given: no run is started where the text changes script. Only a writer that sets each
    // script in a font of its own needs those runs (RTF); a workbook's sheet is written as CSV or text
    // alone, where a Cyrillic letter every hundred characters cost two run records a letter, more than
    // the text itself.
    void leaveScriptsOutOfRuns() { scriptRuns = false; }
    // The table-row count of the text appended since the story was created (StoryRowCount.h).
    const StoryRowCount& writtenRows() const { return rowCount; }

private:
    template <typename Record>
    friend class StoryRunWalk;
    // A save of the storage while the story is open stores its text and run counts (PendingWrites.h).
    void storePending() override { writeRunCounts(); }
    // The run list of the kind, for a walk over it.
    template <typename Record>
    CStream* runList() const;

    void disposeStreams();
    void readHeader(std::int32_t* storyType, std::int32_t* storyMark, char (*storyName)[kStoryNameBytes]);
    void load(char16_t** text, std::int32_t* textLength, XForm** forms, std::int32_t* formCount, XRule** rules,
              std::int32_t* ruleCount, XPage** pages, std::int32_t* pageCount, std::int32_t* storyType,
              std::int32_t* storyMark, char (*storyName)[kStoryNameBytes], ProgressSink* sink,
              std::int32_t reportBase, bool withRuns);
    XForm* loadFormRuns(ProgressSink* sink, std::int32_t* count);
    XRule* loadRuleRuns(ProgressSink* sink, std::int32_t* count);
    XPage* loadPageRuns(ProgressSink* sink, std::int32_t* count);
    void markAnchor(char16_t unit, XForm* form, std::int16_t tableId, std::int32_t& counter);
    // Refuses a chunk that would take the story past the units it may hold (StoryUnitLimit.h): CFail 22
    // with the reason, which names the sheet when the story is a named sheet's.
    [[noreturn]] void refuseLength();
    // Whether a unit of this record continues the field-text run or bookmark mark stored last
    // (StoryText.cpp): such a run is never split by script.
    bool continuesUnsplitRun(const XForm& form) const;
    // Keeps the appended units to store with the next ones (storePendingText).
    void keepText(const char16_t* text, std::int32_t length);

    XParamBlock* host = nullptr;         // not owned; null for a scratch story
    CStream* parentStream = nullptr;     // not owned; null for an unattached story
    // The streams, kept in the story itself (a note or a comment opens its story twice, and five blocks
    // for each opening were a good part of that), and where they stand; their elements belong to the
    // document.
    std::optional<CStream> storyPlace;
    std::optional<CStream> textPlace;
    std::optional<CStream> formPlace;
    std::optional<CStream> rulePlace;
    std::optional<CStream> pagePlace;
    CStream* storyStream = nullptr;
    CStream* textStream = nullptr;
    CStream* formStream = nullptr;
    CStream* ruleStream = nullptr;
    CStream* pageStream = nullptr;
    const void* ownerValue = nullptr;
    ProgressReporter reporter;  // its counter is the report counter
    XForm currentForm{};    // the last run written of each kind, position 0
    // Not cleared: nothing reads it before the first paragraph run is kept in it (ruleAllChanged is 1
    // until then), and then only its bytes in use; clearing its 11 KB cost every note and comment.
    XRule currentRule;
    XPage currentPage{};
    std::int16_t formAllChanged = 1;  // 1 until a run of the kind is written, and after a failed write
    std::int16_t ruleAllChanged = 1;
    std::int16_t pageAllChanged = 1;
    // The run count of each list as this story grew it: stored by writeRunCounts, not at every run.
    RunListCount formRuns;
    RunListCount ruleRuns;
    RunListCount pageRuns;
    std::int32_t unitCount = 0;  // units appended: the position of the next unit
    std::int32_t storyMark = 0;
    std::int32_t pictureCount = 0;
    StoredPictures storedPictures;  // the pictures written since the story was opened, by their bytes
    ReadBackPicture readBack;       // the picture the story's references read back to, read last
    std::int32_t lastAnchorId = -1;  // the id of the last anchor appended, -1 before any
    bool scriptRuns = true;          // whether a change of script starts a run (leaveScriptsOutOfRuns)
    StoryRowCount rowCount;
    std::u16string pendingText;  // appended and not stored yet (storePendingText)
    // Lists the story under its document while its streams are open, so a save stores what it keeps.
    PendingWriterListing pendingListing{*this};
};

