#pragma once
// One batch of conversions. The task collects the files to convert from the items of its request
// (InputCollection.cpp), converts them one by one through an import and an export engine
// (BatchConversion.cpp), reports each file that fails (FileFailureReport.cpp) and hands the converted
// files out in two lists, word processing and spreadsheets (CImportTask.cpp).
//
// The task holds the text-run buffer and the side buffer that every parameter block of the batch
// shares (ParamBlockHost). It works on its own copy of the request, which runImportTask copies back.
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/task/BatchFileNames.h"
#include "engine/task/BatchStopLog.h"
#include "engine/task/SetAsideEntry.h"
#include "engine/task/TaskDescriptor.h"
#include "foundation/CBase.h"
#include "foundation/CFail.h"
#include "model/params/ParamBlockHost.h"
#include "model/warnings/FileWarnings.h"
#include "platform/files/FileSystem.h"
#include "platform/files/FolderHandle.h"

class CFile;
class ConversionEngines;
class ProgressWindow;
class ResidentMemoryWatchdog;
class UserQuestions;

// Runs one batch. A batch that ends early (Stop, an empty list, a declined question) still answers 0:
// how it ended is in the request's batchEnd, and its failed files in failedFiles. The answer is
// non-zero only when the task could not be made (12) or its results could not be handed out.
// names: optional, receives the names of the files the batch converted and left.
std::int16_t runImportTask(TaskDescriptor* request, std::int16_t withProgressWindow, BatchFileNames* names = nullptr);

class CImportTask : public CBase, public ParamBlockHost {
public:
    explicit CImportTask(const TaskDescriptor* request);
    ~CImportTask() override;

    // ParamBlockHost
    void clearBuffers() override;
    char16_t* textBuffer() override { return textRuns; }
    char* sideBuffer() override { return sideText; }
    std::int16_t defaultPageSize() const override { return task.defaultPageSize; }

    // The batch: collect, convert, hand out the results.
    virtual void runTask(std::int16_t withProgressWindow);
    // Adds the files of one item (a file, or a folder walked whole) to the list of collected files.
    virtual void collectFiles(ProgressWindow* progressWindow, CTypeArray* files, const FileSpec* item,
                              std::int16_t importerIndex, CTypeArray* resultList);
    // Converts the files of the list one by one, emptying it from the front; converted files go to
    // converted. Raises CFail when the batch ends before its last file.
    virtual void convertFiles(ProgressWindow* progressWindow, CTypeArray* files, CTypeArray* converted);
    // Logs a failed file and records its code; returns when the batch goes on, raises -9999 when it
    // ends.
    virtual void reportFileFailure(const FileSpec& file, const CFail& failure, std::int16_t quiet,
                                   std::int32_t resultIndex);

    // What the importer left out of the current file though it converts (null: nothing), told as the
    // file's warning once it is written; the next file clears it.
    void keepWarnings(const FileWarnings* warnings);
    // The warnings the current file carries so far.
    const FileWarnings& warningsOfFile() const { return fileWarnings; }
    // What the exporter left out of the current file though it was written, added to the file's warning.
    void addWarnings(const FileWarnings& warnings);

    // The name a collected file is shown by in messages and the log: the path the user gave for it, or
    // for a file found in a folder the user gave, that folder's path joined with the file's path below it
    // ("docs/2023/report.docx"), so that same-named files of different folders are told apart.
    std::u16string shownNameOf(const FileSpec& file) const;
    // The name an output of the file in hand is shown by: beside its input, the input's path as given with
    // the output's name in place of the input's ("docs/2023/report.rtf"), so that two outputs of
    // same-named files are told apart; anywhere else, its whole path. Empty while no file is in hand.
    std::u16string shownOutputNameOf(const FileSpec& output) const;
    // The file in hand by the name it is shown by, where its output's name is not its own stem and
    // extension ("lists1.rtf" of "lists.xml", OutputOrigin.h); empty for an output named as expected.
    std::u16string shownRenamedInputOf(const FileSpec& output) const;

    // Before a file is read: where the run skips files whose outputs are there already (or up to date)
    // and its output's place is known without reading it, raises kOutputThereAlready for a file so left.
    void raiseIfOutputThere(const FileSpec& input, const char* exportChoice) const;

    // The entries the walks passed over or could not take, in the order they were met.
    const std::vector<SetAsideEntry>& setAsideEntries() const { return setAside; }

    TaskDescriptor& request() { return task; }
    BatchFileNames& fileNames() { return names; }
    UserQuestions* asker() const { return task.asker; }

private:
    // shown: the name the item is shown by (see shownNameOf).
    void collectItem(ProgressWindow* progressWindow, CTypeArray* files, const FileSpec* item,
                     std::int16_t importerIndex, CTypeArray* resultList, const std::u16string& shown);
    void collectFolder(ProgressWindow* progressWindow, CTypeArray* files, const FileSpec* item,
                       std::int16_t importerIndex, CTypeArray* resultList, const std::u16string& shown);
    void tellPassedOverEntries(const CFile& listing, const std::u16string& shown);
    // An entry of a walk that cannot be kept in the batch (a name too long to hold, a folder met again):
    // one of its failed files, told at once on the way, in the log and in the batch's account.
    void tellUntakenEntry(const std::u16string& shown, const std::u16string& reason, std::int16_t code,
                          std::int32_t line);
    void keepFile(ProgressWindow* progressWindow, CTypeArray* files, const FileSpec* item, const std::u16string& shown);
    std::u16string givenNameOf(const FileSpec& item) const;
    void refuseFile(const FileSpec* item, CTypeArray* resultList);
    // A folder of the batch whose listing could not be made fails with the reason.
    void raiseIfFolderUnlisted(const FileSpec& item) const;
    bool confirmLargeBatch(std::int32_t count);
    // watchdog is the batch's, which watches the file's memory budget while it converts.
    void convertOneFile(ProgressWindow* progressWindow, CTypeArray* files, CTypeArray* converted,
                        ResidentMemoryWatchdog& watchdog);
    void showIntermediateStorage(const FileSpec& storage);
    void noteSkippedFile(const FileSpec& input, const CFail& failure);
    void openConvertedFiles(const char* exportChoice, const FileSpec* outputBlock);
    // Counts a file saved in the converted-files folder for the family whose "Convert to" the export
    // choice is.
    void countFallback(const char* exportChoice);
    void reportOpenFailure(const FileSpec& file, const CFail& failure);
    void reportFileWarning(const FileSpec& file);
    void handOutResults(const CTypeArray& converted);
    // Keeps the name of a file the batch converted, for its end to name, and its output's with the input
    // beside it where the output's name is not the input's; a name that finds no memory is left out
    // rather than failing a file that converted.
    void noteConvertedName(const FileSpec& input, const FileSpec& output);
    void prepareLeftFileLines(const CTypeArray& files);
    void noteStop(const CTypeArray* collected);
    // Keeps the names of the files Stop left; without memory for them the end names fewer.
    void noteLeftNames(const CTypeArray* collected);
    // Whether the progress window's Stop (or the signal that stands for it) is what ends the batch.
    bool stopHeard() const;
    void logStop(const CTypeArray* collected);
    ConversionEngines& engines();

    TaskDescriptor task;
    std::map<std::u16string, std::u16string> shownNames;  // by the collected file's full path
    std::map<std::u16string, std::int16_t> unlistedFolders;  // why each could not be listed, by its full path
    // The folders the walk is inside, outermost first, each with the name it is shown by.
    struct WalkedFolder {
        platform::ItemIdentity identity;
        std::u16string shown;
    };
    std::vector<WalkedFolder> walkedFolders;
    // The folders the walks listed, as they were opened: each collected file's record points at its own
    // (FileSpec::heldFolder), so a deque, whose elements stay where they are as it grows.
    std::deque<platform::FolderHandle> heldFolders;
    // The folder a listing opened, kept for the batch where the limit on open files leaves room for it.
    const platform::FolderHandle* holdListedFolder(const platform::FolderHandle& listed);
    std::int32_t untakenEntries = 0;  // entries of the walks told as failed without being kept
    std::vector<SetAsideEntry> setAside;
    FileSpec fileInHand{};  // the file being converted, whose outputs are shown beside it
    FileWarnings fileWarnings;
    ProgressWindow* progressWindow = nullptr;
    bool openAfterConversion = true;  // false for a large batch converted without opening its files
    bool fileInterrupted = false;     // the batch ended inside a file (Stop), which is left unconverted
    bool endedByFailedFile = false;   // a file alone failed and was told: its failure ended the batch
    std::u16string interruptedName;   // the name that file is shown by
    LeftFileLogLines leftFileLines;   // the log's lines of the files left, for the batch's last resort
    BatchFileNames names;             // the files converted and left, by their shown names
    char16_t textRuns[kTaskTextBufferUnits];
    char sideText[kTaskSideBufferBytes];
};
