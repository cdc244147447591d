#pragma once
// The export side of a conversion: one engine per converted file. It opens the intermediate storage the
// import engine wrote, makes the exporter the importer's family asks for, chooses the output folder and
// name, and plays the stored document to the exporter request by request:
//
//   run                  "Writing:" phase, then openFilesAndExport
//   openFilesAndExport   writeOutput into the destination and, where its disk refuses the file while
//                        it is written, once more into the converted-files folder
//   writeOutput          one attempt: the exporter, the files, the output name and the overwrite
//                        questions, the log lines; commits the output on success, discards it on
//                        failure (CExportEngine.cpp)
//   exportSheets         0 document, then per sheet 1, side stories, main story, 24; then 25
//                        (ExportSheets.cpp)
//   exportStory          one story: begin, its runs, end; side stories listed after the main text
//                        (StoryWalk.cpp)
//   measureRun           the stretch of text up to the next paragraph, cell or break mark
//   deliverText          one run with the records in force, anchors decided (TextRunDelivery.cpp,
//                        AnchorDelivery.cpp); tables and text boxes in place for an exporter that
//                        does not place them itself (InPlaceStories.cpp)
//
// The exporter never writes the output under its own name: every output file is written without a name
// in its target folder and put in place only when the whole export succeeded (OutputStaging.h), where
// the destination's rule decides on the name it takes (OutputDestination.h). A failure anywhere (Stop, an exporter's error, a lack of memory, a damaged story)
// fails the file, leaves no partial file and keeps an earlier file of that name as it was.
//
// Failures are CFails in unit "BEngineExp"; a Stop is -9999. A disk that refuses the output (full,
// read-only, not this user's) fails the file with a reason naming the folder and the cause. An output
// file that would grow past the size an output of this input may hold (OutputSizeLimit.h), or past the
// largest file the system takes, fails the file as soon as the write that would pass it comes, in the
// words of OutputTooLargeReason.h.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/task/ConversionEngines.h"
#include "engine/export/stories/StoryOnDemand.h"
#include "engine/export/stories/StoryReach.h"
#include "engine/translators/TranslatorDescriptor.h"
#include "engine/export/output/OutputDestination.h"
#include "engine/export/output/OutputSizeLimit.h"
#include "engine/export/output/OutputStaging.h"
#include "foundation/CBase.h"
#include "foundation/CFail.h"
#include "model/story/StoryKinds.h"
#include "model/story/TableNesting.h"

class CStorage;
class CStory;
class CStream;
class OutputFolders;
struct FamilyPreferences;
struct DeliveredStory;
struct XParamBlock;

// The kind a story is played as when it is played in place inside another one: none, as it gets no begin
// or end request.
constexpr std::optional<StoryKind> kStoryInline = std::nullopt;
// The longest plain-text run an exporter is sent, in UTF-16 units.
constexpr std::int32_t kMaxRunUnits = 32767;
// Stories played inside stories (in place, or on the exporter's demand) nest at most this deep, so a
// story that refers to itself ends instead of recursing without end: the main story, every table nested
// in it that the writers follow (TableNesting.h), and a few text boxes and notes among them.
constexpr std::int32_t kMaxStoryDepth = 1 + kMaxTableNesting + 8;
// The number of side-story kinds with a counter: export kinds 2 (header) to 9 (graphic).
constexpr int kSideStoryCounters = 8;

class CExportEngine : public ExportEngine, public CBase, public StoryOnDemand {
public:
    // exporterTable: the exporters a registry is made over when the setup gives none (null: such an
    // engine fails with 12). folders: where the output goes (OutputFolders.h). The new engine becomes
    // currentExportEngine.
    CExportEngine(const ExportEngineSetup& setup, TranslatorEntry* exporterTable, OutputFolders& folders);
    // Clears currentExportEngine; run has already released everything it made.
    ~CExportEngine() override;
    CExportEngine(const CExportEngine&) = delete;
    CExportEngine& operator=(const CExportEngine&) = delete;

    // ExportEngine: the family preferences are those whose "Convert to" text the export choice points
    // at (none: the output goes beside the input).
    FileSpec* run(const char** exportChoice) override;
    // Shows the phase and exports. Answers the output files (one FileSpec per file, a block of the
    // memory layer the caller frees); raises CFail.
    virtual FileSpec* run(FamilyPreferences* family);
    virtual FileSpec* openFilesAndExport(FamilyPreferences* family);
    // ExportEngine: whether the output run wrote is in the converted-files folder, its destination
    // having refused it.
    bool savedInConvertedFilesFolder() const override { return outputInConvertedFilesFolder; }
    // Reports done of total to the window (bar and percentage, 0% for a total of 0) or to the task.
    virtual void progress(std::int32_t done, std::int32_t total);

    // The document: parameters, sheets, end. Stores the output files through the argument; answers 0.
    virtual std::int16_t exportSheets(FileSpec** outputFiles);
    // Reads the document parameters into the block and sends request 0: 1 when the exporter took
    // them, 0 after any failure (not passed on).
    virtual std::int16_t beginDocument(CStream& documentStream, XParamBlock* block);
    // Sends request 25 and releases what the block owns. Answers 1.
    virtual std::int16_t endDocument(XParamBlock* block);

    // Plays one story as its kind, or in place (kStoryInline). story: one already open, which the play
    // takes, or null to find the story of the kind and mark under parent. Answers 1 when the story was
    // played or is not stored; 0 when it nests too deep. Every failure while it is played passes on.
    virtual std::int16_t exportStory(std::unique_ptr<CStory> story, std::optional<StoryKind> kind, std::int32_t mark,
                                     CStream* parent, XParamBlock* block);
    // For an exporter while it handles a request: plays the current sheet's graphic story of that name
    // (requests 9, runs, 21), or its table story of that mark (10, runs, 22), through a block of its
    // own. Answers 1 when it was played, 0 when there is no such story. Failures while it is played
    // pass on.
    std::int16_t exportStoryByName(const char* name) override;
    std::int16_t exportStoryByMark(std::int32_t mark) override;
    // HeldStories.cpp
    void holdStoriesForReferences(std::int16_t exportKind) override;
    std::int16_t exportNextHeldStory(std::int16_t exportKind) override;
    std::int16_t exportHeldStoryByMark(std::int16_t exportKind, std::int32_t mark) override;
    std::string currentSheetName() const override { return sheetName; }
    // DocumentText.cpp
    void readDocumentText(CharacterCensus& census) override;
    void visitRepeatedPictures(const std::function<void(const CPicture&, std::int64_t drawings)>& visit) override;

    // The units from start up to and including the first column, page or section break, paragraph end
    // or cell mark; limit - start when none comes first.
    virtual std::int32_t measureRun(const char16_t* text, std::int32_t limit, std::int32_t start);
    // Delivers one run that starts at start and is at most available units long; answers the units it
    // consumed (at least 1).
    virtual std::int32_t deliverText(DeliveredStory& loaded, std::int32_t available, std::int32_t start, CStory* story,
                                     XParamBlock* block);

    // Delivers a piece of text that no stored story holds (a marker line, a numbered reference) in
    // place, in default formatting, through a copy of the block: the block keeps its own records.
    virtual void deliverTextStory(XParamBlock* block, const char16_t* text, std::int32_t length);
    // Delivers one unit in place under the block's records as they stand, through a copy of the block.
    // The picture anchor (1) with a picture in the block's character record delivers that picture; the
    // block keeps its pointer to it, and the caller still owns and releases it.
    virtual void deliverCharacterStory(XParamBlock* block, char16_t unit);

    // The references of the kind numbered so far (export kinds 2 to 9; 0 for any other).
    std::int32_t storyCounter(std::int16_t exportKind) const;
    const TranslatorDescriptor* getExporterDescriptor() const { return exporterDescriptor; }

protected:
    // Raises -9999 when the user asked to stop.
    bool stopRequested();
    void pollStop();
    // The task's progress callback with the code; 0 when there is none.
    std::int16_t callTask(std::int32_t code, std::intptr_t a, std::intptr_t b);

    ProgressWindow* progressWindow;
    CTranslator* exporterRegistry;
    TranslatorEntry* exporterTable;
    OutputFolders& folders;
    const TranslatorDescriptor* exporterDescriptor = nullptr;
    const PascalWString* outputFolder;
    CStorage* storage = nullptr;
    CStream* sheetStream = nullptr;
    const FileSpec* storageSpec;
    FileSpec* outputSpec;
    // The folder the input was found in, as the walk holds it (null where it is reached by its path), and
    // the text that tells it: an output written there goes through that handle (writeOutput).
    const platform::FolderHandle* inputFolderHeld = nullptr;
    PascalWString inputFolderText{};
    CImportTask* task;
    CFile* reportLog;
    CFile* storageFile = nullptr;
    CFile* outputFile = nullptr;
    OutputStaging staging;
    std::int16_t documentKind = 0;
    std::int16_t silent;
    std::int16_t askBeforeOverwrite;
    std::int16_t uniqueNames;
    std::int16_t prepareOutputName;
    std::int16_t removeStorageFile;
    std::int16_t oneFilePerSheet = 0;
    // Where the output goes and what to do where its name is taken: beside the input (or where the
    // preferences put it), numbered (or replaced once confirmed, without unique names), unless the run
    // that handed the file over chose otherwise.
    OutputDestination destination;
    // The output's name before any number, for the numbering at commit; for update, when the input was
    // last changed (nanoseconds).
    PascalWString plainOutputName{};
    // Whether the naming rule cut the end of the plain name's base, and of the name the output goes under,
    // to keep it within what a file name may be: the file then tells the name it was written under.
    bool plainNameShortened = false;
    bool outputNameShortened = false;
    std::int64_t inputModified = 0;
    // How many sheets' files the output has (a folder of sheets), told by exportSheets.
    std::int32_t sheetCountWritten = 0;
    std::int32_t exporterIndex;
    std::int32_t storyLoadArg = 0;
    std::int32_t mainStoryLength = 0;
    // The references of each side-story kind numbered so far: a document may hold far more than 32,767
    // notes or comments, and each keeps its own number and its own story.
    std::int32_t storyCounters[kSideStoryCounters] = {};
    std::int32_t storyDepth = 0;
    // The side-story kinds (header to graphic) whose stories wait for the exporter to ask for them, on
    // the sheet being written; of a note or comment kind, its stored marks in order and how many of
    // them were taken.
    struct HeldStories {
        bool held = false;
        std::vector<std::int32_t> marks;
        std::size_t taken = 0;
        // Of a header or footer kind: the mark each stored story carries (its sections refer to it by
        // that mark), with its stored number, in the order of marks and then numbers.
        std::vector<std::pair<std::int32_t, std::int32_t>> numbersByMark;
    };
    HeldStories heldStories[kSideStoryCounters];
    std::string sheetName;  // the stored name of the sheet being written; empty when it has none
    // Moves on whenever a story starts playing: it writes the records of the block it plays through,
    // so a run copy that a story's delivery remembers (DeliveredStory.h) is stale after it.
    std::uint64_t recordGeneration = 0;
    // The percentage the main story's status shows, -1 before its delivery has shown one.
    std::int32_t shownPercent = -1;
    std::int16_t documentFailure = 0;  // what the document request failed with
    // The output was written into the converted-files folder instead of its destination.
    bool outputInConvertedFilesFolder = false;
    // The most bytes one output file of this input may hold (OutputSizeLimit.h); set when run starts.
    std::uint64_t outputSizeLimit = outputSizeLimitFor(0);

private:
    // Where one attempt writes the output: the destination the preferences choose (the converted-files
    // folder when that cannot be written from the start), or the converted-files folder after the
    // destination's disk refused the file while it was written.
    enum class OutputPlace { destination, convertedFilesFolder };
    // A folder whose disk refused the file, and the error it answered.
    // A folder that refused the file: the failure's code, the folder, and the cause in words, chosen
    // when it refused (the system error behind a code is the thread's latest of that code, which a later
    // refusal with the same code would change).
    struct FolderRefusal {
        std::int16_t code;
        PascalWString folder;
        std::u16string cause;
    };
    struct WriteAttempt;

    FileSpec* writeOutput(WriteAttempt& attempt, FamilyPreferences* family);
    void showWritingPhase();
    // The input's size in bytes; 0 when it is not known.
    std::uint64_t inputSize() const;
    void showFileLine(bool inConvertedFilesFolder);
    void tellIfPlacedElsewhere(bool inConvertedFilesFolder);
    std::u16string shownOutputName(bool inConvertedFilesFolder) const;
    // The input, by the name it is shown by, where the output's name is not the input's (OutputOrigin.h);
    // empty otherwise.
    std::u16string shownRenamedInput() const;
    void prepareOutput(WriteAttempt& attempt);
    FileSpec heldOutputFolder() const;
    void chooseOutputName(PascalWString& name, const PascalWString& folder);
    void takeFreeName(PascalWString& name, const PascalWString& folder);
    // The number of the first name the output may take: its rank among the inputs that share its name.
    std::int32_t firstNumberOfName() const;
    void noteInputModified();
    // The output's folder and name where the destination names them; false where the preferences do.
    bool destinationPlace(PascalWString& name, PascalWString& folder);
    void splitNamedOutput(PascalWString& name, PascalWString& folder);
    // The rule by which the staged outputs go into place.
    OutputStaging::Rule placementRule();
    PascalWString firstFreeNumberedName(const PascalWString& folder, const std::vector<std::u16string>& tried);
    // The output goes under the plain name with that number (0: the plain name itself).
    void noteOutputNumber(std::int32_t number);
    void warnIfOutputNameShortened();
    // Puts the outputs in place; where the rule left an output that stood at the name, the file fails as
    // skipped with that output's path (kOutputThereAlready).
    void placeOutputs(FileSpec* outputFiles);
    bool placesBesideInput() const { return destination.besideInput(); }
    std::int32_t withoutClosingParagraph(const char16_t* text, std::int32_t length) const;
    void confirmOverwrite(std::uint16_t questionId);
    void writeLogLine(std::uint16_t stringId, double seconds);
    // Tells whoever watches the outputs put in place (OutputPlacementNotice.h) what commit will place.
    void tellPlacements(const FamilyPreferences* family) const;
    // Releases what the attempt made; the storage stays.
    void cleanUpAfterFailure(WriteAttempt& attempt);
    // Whether a failure while writing may be mended by writing the file into the converted-files folder.
    bool mayFallBackAfter(const CFail& failure, const WriteAttempt& attempt) const;
    std::u16string writeFailureReason(const CFail& failure, const WriteAttempt& attempt) const;
    // ExportSheets.cpp
    void exportSheet(std::int16_t sheet, XParamBlock* block, FileSpec* outputFiles);
    void readSheetName();
    void prepareSheetFile(std::int16_t sheet, XParamBlock* block, FileSpec* outputFiles);
    void stageSingleOutput(XParamBlock* block, FileSpec* outputFiles);
    // RepeatedPictures.cpp
    void visitRepeatedHeaderPictures(CStory& main, const std::function<void(const CPicture&, std::int64_t drawings)>& visit);
    // HeldStories.cpp: whether the kind's stories wait for the exporter to ask for them; forgets the
    // holds of the sheet before.
    bool holdsStories(StoryKind kind) const;
    // The held stories of a kind that holdsStories answers true for.
    const HeldStories& heldStoriesOf(StoryKind kind) const;
    void releaseHeldStories();
    // The kind's stored marks, kept for exportNextHeldStory (and a header's by the marks their stories
    // carry, for exportHeldStoryByMark).
    void keepHeldMarks(StoryKind kind, std::vector<std::int32_t> marks);
    // Plays the story the caller found (and gives up) through a block of its own, as a story on demand:
    // true when its begin request was sent and taken.
    bool playStoryOnDemand(std::unique_ptr<CStory> story, StoryKind kind);
    // StoryWalk.cpp. playStory answers whether the exporter was sent the story's begin and took it (a
    // story in place: whether its runs were delivered).
    bool playStory(CStory& story, std::optional<StoryKind> kind, XParamBlock* block);
    void deliverStoryText(DeliveredStory& loaded, CStory& story, bool mainStory, XParamBlock* block);
    void listSideStoriesAfterMainText(XParamBlock* block);
    void listGraphicStories(XParamBlock* block);
    std::int16_t exportStoryOnDemand(StoryKind kind, const char* name, const std::int32_t* mark);
    // The current sheet's story of the kind with that name, or else that mark; null when none is stored.
    std::unique_ptr<CStory> findStory(StoryKind kind, const char* name, const std::int32_t* mark,
                                      XParamBlock* block);
    // The current sheet's story of the kind stored under that number; null when none is.
    std::unique_ptr<CStory> openNumberedStory(StoryKind kind, std::int32_t number, XParamBlock* block);
    // How a story of the kind reaches this exporter's output (StoryReach.h), for the walk and the count of
    // the document's text alike.
    StoryReach reachOf(StoryKind kind) const;
    // InPlaceStories.cpp
    void playTableInPlace(XParamBlock* block);
    void playTextBoxesInPlace(XParamBlock* block);
    // TextRunDelivery.cpp
    void sendRun(XParamBlock* block);
    // AnchorDelivery.cpp
    void decideAnchor(XParamBlock* block, CStory* story);
    void deliverNumberedForm(XParamBlock* block, std::int16_t exportKind, std::uint16_t stringId);
    void deliverInPlace(XParamBlock* block, std::int16_t exportKind, std::uint16_t startId, std::uint16_t endId);
    void deliverMarkerText(XParamBlock* block, std::uint16_t stringId);
    std::int32_t& counterOf(std::int16_t exportKind);
    // The counter's value, which it then passes; a counter at the end of its range fails the file.
    std::int32_t takeNumber(std::int16_t exportKind);

    // The run text of a block that has no text buffer of its own (blocks set up without a task).
    char16_t* runBuffer();
    char16_t* ownRunBuffer = nullptr;
};

// The engine that exists, or null; an exporter reaches the engine through it while it writes.
extern CExportEngine* currentExportEngine;
