// The export engine's object, its run, the output folder and name, and its progress reports (see
// CExportEngine.h).
#include "engine/export/CExportEngine.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/ProgramPreferences.h"
#include "engine/export/output/OutputFolders.h"
#include "engine/export/output/OutputNaming.h"
#include "engine/export/output/OutputPlacementNotice.h"
#include "engine/export/output/OutputSizeLimit.h"
#include "engine/export/output/OutputTooLargeReason.h"
#include "engine/export/output/ShortenedNameWarning.h"
#include "engine/import/RequestFailure.h"
#include "engine/task/CImportTask.h"
#include "engine/task/OutputOrigin.h"
#include "engine/task/ProgressWindow.h"
#include "engine/task/ReportLog.h"
#include "engine/task/TaskDescriptor.h"
#include "engine/task/UserQuestions.h"
#include "engine/translators/CTranslator.h"
#include "engine/translators/TranslatorRequest.h"
#include "foundation/CFail.h"
#include "foundation/Clock.h"
#include "foundation/FailureCode.h"
#include "foundation/SourceUnits.h"
#include "foundation/StopPoll.h"
#include "foundation/encoding/FourCharCode.h"
#include "foundation/files/CFile.h"
#include "foundation/files/FileFailureCause.h"
#include "foundation/files/ItemFolderScope.h"
#include "foundation/files/ItemPath.h"
#include "foundation/files/FirstFreeName.h"
#include "foundation/files/Paths.h"
#include "foundation/files/RecordFolder.h"
#include "foundation/memory/Memory.h"
#include "foundation/text/TextFormat.h"
#include "model/params/ParamBlockHost.h"
#include "model/params/XParamBlock.h"
#include "model/storage/CStorage.h"
#include "model/warnings/FileWarnings.h"
#include "platform/files/FileName.h"
#include "platform/files/FileSystem.h"
#include "platform/files/InProgressFiles.h"
#include "platform/files/UnplacedOutput.h"
#include "platform/process/SystemError.h"
#include "platform/process/StepHook.h"
#include "resources/UIStringIds.h"

CExportEngine* currentExportEngine = nullptr;

namespace {
// The question's style: the warning icon with a second button (OK and Cancel).
constexpr std::uint32_t kOkCancelWarning = 0x08 | 3;
constexpr std::int16_t kAnswerOk = 1;
}  // namespace

CExportEngine::CExportEngine(const ExportEngineSetup& setup, TranslatorEntry* exporterTable, OutputFolders& folders)
    : progressWindow(setup.progressWindow),
      exporterRegistry(setup.exporterRegistry),
      exporterTable(exporterTable),
      folders(folders),
      outputFolder(setup.outputFolder),
      storageSpec(setup.storage),
      outputSpec(setup.output),
      task(setup.task),
      reportLog(setup.reportLog),
      silent(setup.quiet),
      askBeforeOverwrite(setup.confirmOverwrite),
      uniqueNames(setup.uniqueNames),
      prepareOutputName(setup.deriveOutputName),
      removeStorageFile(setup.removeStorage),
      destination(setup.destination),
      exporterIndex(setup.exporterIndex) {
    storage = setup.parsedStorage;
    if (outputSpec != nullptr) {
        documentKind = outputSpec->documentKind;
        inputFolderHeld = outputSpec->heldFolder;
        inputFolderText = outputSpec->folder;
    }
    currentExportEngine = this;
    setCurrentStoryOnDemand(this);
}

CExportEngine::~CExportEngine() {
    if (currentExportEngine == this) currentExportEngine = nullptr;
    if (currentStoryOnDemand() == this) setCurrentStoryOnDemand(nullptr);
    freeMemory(ownRunBuffer);
    disposeObject(storage);
}

FileSpec* CExportEngine::run(const char** exportChoice) {
    return run(familyOfExportChoice(exportChoice != nullptr ? *exportChoice : nullptr));
}

FileSpec* CExportEngine::run(FamilyPreferences* family) {
    // Stop also reaches the long reads that run inside the libraries: the storage's XML parsed.
    const StopPollScope stopPolls([this] { return stopRequested(); });
    raisingOutOfMemory(__LINE__, unit::kExportEngine, [this] {
        outputSizeLimit = outputSizeLimitFor(inputSize());
        showWritingPhase();
    });
    // Every file the exporter writes for this input is held to its limit (SizeLimitedFile.h).
    const OutputSizeLimitScope sizeLimit(outputSizeLimit);
    return openFilesAndExport(family);
}

// The output's spec names the input until the output's own name is chosen (prepareOutput); an input
// that cannot be asked, or is a folder (an unpacked package), counts as of unknown size.
std::uint64_t CExportEngine::inputSize() const {
    if (outputSpec == nullptr) return 0;
    const CFile input(outputSpec->name, outputSpec->folder, kAnyFileCode, kAnyFileCode, 0, 0, kGenericRead, 0);
    platform::ItemInfo info;
    if (platform::queryItem(input.nativePath(), info) != result::kSuccess || info.isFolder) return 0;
    return info.size;
}

void CExportEngine::showWritingPhase() {
    if (progressWindow != nullptr) {
        progressWindow->setPhase(uistring::kWritingPhase);
        progressWindow->resetBar();
        progressWindow->clearStatus();
    } else {
        callTask(kProgressReset, 0, 0);
    }
}

// What one attempt at writing the output has made so far, for its clean-up when it fails.
struct CExportEngine::WriteAttempt {
    OutputPlace place;
    const FolderRefusal* earlierRefusal;  // the destination's, on the attempt in the converted-files folder
    // The destination's, where the file went to the converted-files folder because its own folder could
    // not be written from the start.
    std::optional<FolderRefusal> refusedFromTheStart{};
    bool translatorCreated = false;
    bool registryMade = false;
    bool writingOutput = false;  // after the storage is read, a failing disk is the output's
    bool inConvertedFilesFolder = false;
    FileSpec* outputFiles = nullptr;
    // Set when the destination's disk refused the file while it was written: the next attempt writes it
    // into the converted-files folder.
    std::optional<FolderRefusal> refusal{};
};

// The file goes to its destination; where that folder's disk refuses it while it is written, it goes to
// the converted-files folder instead. Each attempt starts from the storage alone, which both share.
FileSpec* CExportEngine::openFilesAndExport(FamilyPreferences* family) {
    std::optional<FolderRefusal> refused;
    for (const OutputPlace place : {OutputPlace::destination, OutputPlace::convertedFilesFolder}) {
        WriteAttempt attempt{place, refused ? &*refused : nullptr};
        FileSpec* written = writeOutput(attempt, family);
        if (!attempt.refusal) return written;
        refused = std::move(attempt.refusal);
    }
    // The converted-files folder is the last place: a refusal there fails the file in writeOutput.
    throwFail(refused->code, __LINE__, unit::kExportEngine);
}

// The folder the output goes into as a record that holds it, where it is held: --outdir's folder for the
// file, else the folder the input was found in. A link the run found where it would make a folder below
// --outdir fails the file.
FileSpec CExportEngine::heldOutputFolder() const {
    FileSpec record{};
    if (destination.place == OutputDestination::Place::intoFolder) {
        if (destination.folderProblem != result::kSuccess)
            throwFailWithReason(destination.folderProblem, __LINE__, unit::kExportEngine,
                                formatUniResourceToString(uistring::kOutputFolderIsLinkReason,
                                                          toldPath(platform::fileNameFromBytes(destination.path)).c_str()));
        if (!destination.folder.isOpen()) return record;
        throwIfError(raisingOutOfMemory(__LINE__, unit::kExportEngine, [&] {
                         return recordFolderOf(platform::fileNameFromBytes(destination.path), record.folder);
                     }),
                     __LINE__, unit::kExportEngine);
        record.heldFolder = &destination.folder;
        return record;
    }
    record.folder = inputFolderText;
    record.heldFolder = inputFolderHeld;
    return record;
}

// One attempt: the output written into one folder. Answers the output files; answers null with the
// attempt's refusal set when the file may be written again into the converted-files folder; raises
// CFail otherwise.
FileSpec* CExportEngine::writeOutput(WriteAttempt& attempt, FamilyPreferences* family) {
    // The time the log tells is the work's: a chooser or a question that waits on the way is left out.
    const double startTime = workTickCount();
    // An output goes into its folder through the handle the walk or the run holds of it (the folder the
    // walk found the input in, or the one the run made below --outdir), never through the folder's path:
    // whatever was renamed or put at that path since, the output goes nowhere else, and no test of the
    // folder writes there either.
    const FileSpec outputFolderRecord = heldOutputFolder();
    const ItemFolderScope heldFolder(outputFolderRecord);
    try {
        return raisingOutOfMemory(__LINE__, unit::kExportEngine, [&]() -> FileSpec* {
            // Written again into the converted-files folder, the file asks for no folder a second time.
            if (attempt.place == OutputPlace::destination)
                outputFolder = family != nullptr && placesBesideInput() ? folders.resolveOutputFolder(*family, *outputSpec)
                                                                         : nullptr;
            if (exporterRegistry == nullptr) {
                throwIfNull(exporterTable, __LINE__, unit::kExportEngine);
                exporterRegistry = new (std::nothrow) CTranslator(exporterTable, TranslatorDirection::exporters);
                throwIfNull(exporterRegistry, __LINE__, unit::kExportEngine);
                attempt.registryMade = true;
            }
            throwIfError(exporterRegistry->create(exporterIndex, &exporterDescriptor, nullptr, nullptr, nullptr),
                         __LINE__, unit::kExportEngine);
            attempt.translatorCreated = true;

            if (storageFile == nullptr) {
                storageFile = new (std::nothrow) CFile(storageSpec->name, storageSpec->folder, kAnyFileCode,
                                                       kAnyFileCode, 0, 0, kGenericRead, 0);
                throwIfNull(storageFile, __LINE__, unit::kExportEngine);
            }
            // A storage file that goes once the output is written is part of the conversion in progress.
            platform::InProgressFile storageInProgress;
            if (removeStorageFile == 1) storageInProgress = platform::InProgressFile(storageFile->nativePath());
            const TranslatorRule& rule = exporterDescriptor->rules[0];
            outputFile = new (std::nothrow)
                CFile(outputSpec->name, outputSpec->folder, rule.fileType, rule.creator, 0, 0, kGenericRead, 0);
            throwIfNull(outputFile, __LINE__, unit::kExportEngine);
            // The storage is read first: whether the output is one file or a folder of sheets decides
            // what the output's name claims.
            if (storage == nullptr) {
                storage = new (std::nothrow) CStorage(storageFile, storagemode::kRead);
                throwIfNull(storage, __LINE__, unit::kExportEngine);
            }
            attempt.writingOutput = true;
            if (prepareOutputName == 1) prepareOutput(attempt);

            if (reportLog != nullptr) {
                logWrittenOutput(*reportLog, shownOutputName(attempt.inConvertedFilesFolder), shownRenamedInput(),
                                 exporterDescriptor->name);
            }
            showFileLine(attempt.inConvertedFilesFolder);
            platform::reachStep("exporting");
            throwIfError(exportSheets(&attempt.outputFiles), __LINE__, unit::kExportEngine);
            platform::reachStep("writing");
            raiseIfStopHeard(__LINE__, unit::kExportEngine);
            tellPlacements(family);
            platform::reachStep("placing");
            placeOutputs(attempt.outputFiles);
            warnIfOutputNameShortened();
            tellIfPlacedElsewhere(attempt.inConvertedFilesFolder);
            platform::reachStep("placed");
            // Told only once the file is there: a file that failed is saved nowhere.
            outputInConvertedFilesFolder = attempt.inConvertedFilesFolder;

            if (reportLog != nullptr) {
                const double seconds = (workTickCount() - startTime) / 1000.0;
                printResourceLine(*reportLog, uistring::kWritingTimeLogLine, seconds);
            }
            disposeObject(storage);
            if (removeStorageFile == 1) storageFile->remove();
            exporterRegistry->release();
            if (attempt.registryMade) disposeObject(exporterRegistry);
            disposeObject(storageFile);
            disposeObject(outputFile);
            return attempt.outputFiles;
        });
    } catch (const CFail& failure) {
        // The words are chosen before the clean-up, whose own calls could answer other causes.
        const std::u16string reason = attempt.writingOutput ? writeFailureReason(failure, attempt) : std::u16string();
        if (attempt.writingOutput && mayFallBackAfter(failure, attempt))
            attempt.refusal = FolderRefusal{failure.error, outputFile->getFolder(),
                                            fileFailureCause(failure.error, FileAccess::writing)};
        cleanUpAfterFailure(attempt);
        // The storage stays for the file to be written again; a file that fails for good releases it.
        if (!attempt.refusal) {
            disposeObject(storage);
            disposeObject(storageFile);
        }
        raiseIfStopHeard(__LINE__, unit::kExportEngine);
        if (attempt.refusal) return nullptr;
        // Told in words, it is an output past its size, the disk's failure or its place's refusal.
        const FailureKind kind = isOutputTooLarge(failure.error)    ? FailureKind::tooLarge
                                 : isFailureOfTheDisk(failure.error) ? FailureKind::disk
                                                                     : FailureKind::destinationRefused;
        if (!reason.empty()) throwFailOfKind(failure.error, kind, failure.line, failure.fileName, reason);
        rethrowFailureOrStop(__LINE__, unit::kExportEngine);
    }
}

// Whoever watches the outputs put in place (a worker's run) is told them first; outputs it cannot be
// told are not put in place.
void CExportEngine::tellPlacements(const FamilyPreferences* family) const {
    // An output written straight (standard output, a FIFO) has nothing to put in place.
    if (!outputPlacementsNoticed() || staging.writesStraight()) return;
    if (!tellOutputPlacements(staging.placements(family == &gPreferences.spreadsheet)))
        throwFailWithReason(result::kErrInaccessible, __LINE__, unit::kExportEngine,
                            u"the run of several jobs could not be told where its outputs go");
}

// A disk that filled (or refused) while the file was written in its destination: the converted-files
// folder takes it, as it takes a file whose folder could not be written from the start.
bool CExportEngine::mayFallBackAfter(const CFail& failure, const WriteAttempt& attempt) const {
    if (attempt.place != OutputPlace::destination || attempt.inConvertedFilesFolder || prepareOutputName != 1 ||
        outputFile == nullptr || !placesBesideInput())
        return false;
    if (failure.reason != nullptr || !isRefusedByTheDisk(failure.error)) return false;
    const PascalWString* fallback = folders.convertedFilesFolder();
    return fallback != nullptr && fallback->view() != outputFile->getFolder().view();
}

// A disk that refuses the converted file (full, read-only, not this user's) is told in words with the
// folder, since its bare error number says nothing to the person converting.
std::u16string CExportEngine::writeFailureReason(const CFail& failure, const WriteAttempt& attempt) const {
    if (failure.reason != nullptr) return {};
    // A file too large for its limit or for the system is told so wherever it was being written.
    if (isOutputTooLarge(failure.error)) return outputTooLargeReason(failure.error, outputSizeLimit);
    if (!isFileSystemFailure(failure.error) || outputFile == nullptr) return {};
    // The folder it fell back to could not take it either: both folders are told, each with its cause;
    // the converted-files folder's is why it could not be made, where it could not.
    const FolderRefusal* earlier = attempt.earlierRefusal;
    if (earlier == nullptr && attempt.refusedFromTheStart) earlier = &*attempt.refusedFromTheStart;
    if (earlier != nullptr) {
        const std::u16string notMade = folders.convertedFilesFolderNotMade();
        const std::u16string fallbackCause =
            !notMade.empty() ? notMade : fileFailureCause(failure.error, FileAccess::writing);
        return convertedFileNotWrittenEitherReason(earlier->cause, earlier->folder, fallbackCause,
                                                   outputFile->getFolder());
    }
    return convertedFileNotWrittenReason(failure.error, outputFile->getFolder());
}

void CExportEngine::cleanUpAfterFailure(WriteAttempt& attempt) {
    disposeObject(sheetStream);
    // Whatever was written stays under its temporary names, which go now; the files of the final names
    // were never touched. The sheets' folder this attempt made goes with them, so that a failed or
    // stopped workbook leaves nothing; a folder that was there before, or holds anything else, stays.
    staging.discard();
    if (attempt.translatorCreated && exporterRegistry != nullptr) exporterRegistry->release();
    if (attempt.registryMade) disposeObject(exporterRegistry);
    disposeObject(outputFile);
    freeMemory(attempt.outputFiles);
}

void CExportEngine::prepareOutput(WriteAttempt& attempt) {
    noteInputModified();
    // A name the run gave (-o) is taken as it is; only a name made here may be shortened.
    plainNameShortened = false;
    outputNameShortened = false;
    PascalWString name = outputSpec->name;
    PascalWString folder = outputFolder != nullptr ? *outputFolder : outputSpec->folder;
    if (destinationPlace(name, folder)) {
        makeFileSpec(*outputSpec, name, folder);
        outputFile->setNameAndFolder(name, folder);
        outputSpec->fileType = exporterDescriptor->rules[0].fileType;
        outputSpec->creator = exporterDescriptor->rules[0].creator;
        return;
    }
    const std::int16_t refused =
        attempt.place == OutputPlace::destination ? folderPathWriteRefusal(folder) : std::int16_t{result::kSuccess};
    // A folder the run chose that cannot take the file fails it, naming that folder: only an output
    // placed beside its input (or where the preferences put it) falls back to the converted-files folder.
    if (placesBesideInput() && (attempt.place == OutputPlace::convertedFilesFolder || refused != result::kSuccess)) {
        if (const PascalWString* fallback = folders.convertedFilesFolder()) {
            if (refused != result::kSuccess) {
                attempt.refusedFromTheStart = FolderRefusal{refused, folder, fileFailureCause(refused, FileAccess::writing)};
            }
            folder = *fallback;
            attempt.inConvertedFilesFolder = true;
        }
    }
    chooseOutputName(name, folder);

    // Without unique names an output replaces what stands at its name, once confirmed; a run that asked
    // for its rule (replace, skip, update) has confirmed it.
    if (uniqueNames != 1 && placesBesideInput() && destination.ifExists == ExistingOutput::number) {
        std::int16_t hasData = 0;
        std::int16_t second = 0;
        std::int16_t isFolder = 0;
        std::int16_t isFolder2 = 0;
        outputFile->getKind(hasData, second, isFolder, isFolder2);
        if (isFolder == 1) confirmOverwrite(uistring::kOverwriteFolderQuestion);
        else if (hasData == 1 && askBeforeOverwrite == 1) confirmOverwrite(uistring::kOverwriteFileQuestion);
    }

    makeFileSpec(*outputSpec, name, folder);
    outputSpec->fileType = exporterDescriptor->rules[0].fileType;
    outputSpec->creator = exporterDescriptor->rules[0].creator;
}

// A named file is the output as it is named; standard output has no name. Into a folder, the output is
// named as beside its input.
bool CExportEngine::destinationPlace(PascalWString& name, PascalWString& folder) {
    switch (destination.place) {
        case OutputDestination::Place::besideInput:
            return false;
        case OutputDestination::Place::intoFolder:
            throwIfError(raisingOutOfMemory(__LINE__, unit::kExportEngine,
                                            [&] { return recordFolderOf(platform::fileNameFromBytes(destination.path), folder); }),
                         __LINE__, unit::kExportEngine);
            chooseOutputName(name, folder);
            return true;
        case OutputDestination::Place::namedFile:
            splitNamedOutput(name, folder);
            if (platform::takesOutputStraight(destination.path)) {
                int descriptor = -1;
                if (const int error = platform::openStraightOutput(destination.path, descriptor); error != 0) {
                    // A request to end the run came while the FIFO's reader was awaited.
                    if (error == EINTR) raiseStopOrPollFailure(__LINE__, unit::kExportEngine);
                    throwFail(platform::errorFromErrno(error), __LINE__, unit::kExportEngine);
                }
                staging.takeStraightOutput(descriptor);
                plainOutputName = name;
                return true;
            }
            takeFreeName(name, folder);
            return true;
        case OutputDestination::Place::standardOutput:
            staging.takeStraightOutput(STDOUT_FILENO);
            name = makePascal(kStandardOutputName);
            folder = PascalWString{};
            return true;
    }
    return false;
}

// The file -o names, split into its name and its folder, however long the folder's path; a name longer
// than a file system takes is refused with the system's reason, never shortened into another file.
void CExportEngine::splitNamedOutput(PascalWString& name, PascalWString& folder) {
    const std::u16string path = platform::fileNameFromBytes(destination.path);
    const std::size_t separator = path.rfind(u'/');
    const std::u16string_view nameText = std::u16string_view(path).substr(separator == std::u16string::npos ? 0 : separator + 1);
    if (!fitsAsFileName(nameText)) throwFail(platform::error::kNameTooLong, __LINE__, unit::kExportEngine);
    name = makePascal(nameText);
    const std::u16string folderText = separator == std::u16string::npos ? std::u16string() : path.substr(0, separator + 1);
    throwIfError(recordFolderOf(folderText, folder), __LINE__, unit::kExportEngine);
}

// The output's name made of the input's (or the date), then taken as a name that is free.
void CExportEngine::chooseOutputName(PascalWString& name, const PascalWString& folder) {
    plainNameShortened = makeOutputName(*exporterDescriptor, name, folder, false, gPreferences.dateNames == 1, {});
    takeFreeName(name, folder);
}

// The name of the output's rank among the run's inputs that share it (the plain name for the first);
// where names are numbered and that one is taken, the first free numbered name from it on: the output
// takes it when it is put in place (or the next free one, should another run take it first). Otherwise
// that name, whatever stands there.
void CExportEngine::takeFreeName(PascalWString& name, const PascalWString& folder) {
    plainOutputName = name;
    const std::int32_t rank = firstNumberOfName();
    if (rank > 0) name = numberedOutputName(plainOutputName.view(), rank);
    noteOutputNumber(rank);
    const bool numbered = uniqueNames == 1 && destination.ifExists == ExistingOutput::number;
    if (numbered && nameExistsOnDisk(name, folder)) name = firstFreeNumberedName(folder, {});
    outputFile->setNameAndFolder(name, folder);
}

std::int32_t CExportEngine::firstNumberOfName() const {
    return std::max(destination.nameRank, std::int32_t{0});
}

// An input converted by update is compared with its output by when it was last changed.
void CExportEngine::noteInputModified() {
    if (destination.ifExists != ExistingOutput::update) return;
    const std::string input = platform::fileNameToBytes(itemPathText(outputSpec->name, outputSpec->folder));
    static_cast<void>(platform::newestModification(input, inputModified));
}

// The plain name numbered, as the first was numbered ("Report1.rtf", "book1.csv", "out1.txt" for -o
// out.txt): the first from the output's rank on (and past the plain name) that nothing stands at in the
// folder and that was not tried.
PascalWString CExportEngine::firstFreeNumberedName(const PascalWString& folder, const std::vector<std::u16string>& tried) {
    PascalWString next = plainOutputName;
    const std::u16string plain(plainOutputName.view());
    const NumberedNamePattern pattern = numberedOutputNames(plain, std::max(firstNumberOfName(), std::int32_t{1}), INT32_MAX);
    const FreeNumberTaken taken = takeFirstFreeNumber(pattern, [&](std::int32_t, const std::u16string& candidate) -> std::int16_t {
        next = makePascal(candidate);
        const bool triedAlready = std::find(tried.begin(), tried.end(), candidate) != tried.end();
        return triedAlready || nameExistsOnDisk(next, folder) ? platform::error::kFileExists : result::kSuccess;
    });
    noteOutputNumber(taken.number);
    return next;
}

void CExportEngine::noteOutputNumber(std::int32_t number) {
    outputNameShortened = plainNameShortened || (number > 0 && numberedOutputNameShortened(plainOutputName.view(), number));
}

// Told once the output is in place, by the name it took there.
void CExportEngine::warnIfOutputNameShortened() {
    if (!outputNameShortened || task == nullptr) return;
    FileWarnings warnings;
    warnOutputNameShortened(warnings, outputSpec->name);
    task->addWarnings(warnings);
}

OutputStaging::Rule CExportEngine::placementRule() {
    OutputStaging::Rule rule;
    rule.ifExists = destination.ifExists;
    // Without unique names (the desktop's choice) an output replaces what stands there, once confirmed.
    if (uniqueNames != 1 && rule.ifExists == ExistingOutput::number) rule.ifExists = ExistingOutput::replace;
    rule.inputModified = inputModified;
    // The next free name is the plain name numbered, as the first was: "Report1.rtf", "book1.csv",
    // "out1.txt" for -o out.txt.
    rule.nextName = [this, tried = std::vector<std::u16string>()](const PascalWString& taken) mutable {
        tried.emplace_back(taken.view());
        const PascalWString next = firstFreeNumberedName(staging.placedFolder(), tried);
        runNameClaimRace(next, staging.placedFolder());
        return next;
    };
    return rule;
}

void CExportEngine::placeOutputs(FileSpec* outputFiles) {
    if (staging.writesStraight()) {
        staging.discard();
        return;
    }
    const PascalWString planned = staging.placedName();
    const PascalWString folder = staging.placedFolder();
    runNameClaimRace(planned, folder);
    if (staging.commit(placementRule()) == OutputStaging::Outcome::skipped) {
        const std::u16string there = toldPath(folder, planned);
        throwFailWithReason(kOutputThereAlready, __LINE__, unit::kExportEngine, there);
    }
    const PascalWString& placed = staging.placedName();
    if (placed.view() == planned.view()) return;
    // Another run took the name first: the output went under the next free one, which it is told by.
    makeFileSpec(*outputSpec, placed, folder);
    if (outputFiles == nullptr) return;
    if (oneFilePerSheet != 1) {
        makeFileSpec(outputFiles[0], placed, folder);
        return;
    }
    PascalWString sheetsFolder;
    const std::u16string sheetsPath = std::u16string(folder.view()) + std::u16string(placed.view());
    throwIfError(recordFolderOf(sheetsPath, sheetsFolder), __LINE__, unit::kExportEngine);
    for (std::int32_t sheet = 0; sheet < sheetCountWritten; ++sheet) {
        const PascalWString fileName = outputFiles[sheet].name;
        makeFileSpec(outputFiles[sheet], fileName, sheetsFolder);
    }
}

void CExportEngine::confirmOverwrite(std::uint16_t questionId) {
    if (silent == 1) throwFail(result::kOutputExists, __LINE__, unit::kExportEngine);
    char16_t question[kMessageUnits];
    formatUniResource(question, questionId, outputFile->getName());
    UserQuestions* asker = task != nullptr ? task->asker() : nullptr;
    if (reportFailure(asker, nullptr, questionId, kOkCancelWarning, question) == kAnswerOk) return;
    disposeObject(outputFile);
    throwFail(result::kStopQuietly, __LINE__, unit::kExportEngine);
}

// Beside its input, the output is named by the input's path as given (the task knows it); a file that goes
// to the converted-files folder instead of its own is told by its whole path: it is not where the person
// looks for it.
std::u16string CExportEngine::shownOutputName(bool inConvertedFilesFolder) const {
    // Put where the run named it: told by that name as typed ("report.txt", "-").
    if (!destination.shownOutput.empty()) {
        std::u16string shown = destination.shownOutput;
        // Numbered, it is told by the name it has: "out1.txt" for -o out.txt.
        if (outputSpec->name.view() != plainOutputName.view() && plainOutputName.length() > 0)
            shown = shown.substr(0, shown.rfind(u'/') + 1) + std::u16string(outputSpec->name.view());
        return shown;
    }
    if (task != nullptr) {
        std::u16string given = task->shownOutputNameOf(*outputSpec);
        if (!given.empty()) return given;
    }
    std::u16string shown(outputSpec->name.view());
    if (inConvertedFilesFolder) shown.insert(0, toldPath(std::u16string(outputSpec->folder.view())));
    return shown;
}

std::u16string CExportEngine::shownRenamedInput() const {
    return task != nullptr ? task->shownRenamedInputOf(*outputSpec) : std::u16string();
}

void CExportEngine::showFileLine(bool inConvertedFilesFolder) {
    if (progressWindow != nullptr) {
        const std::u16string shown = outputWithOrigin(shownOutputName(inConvertedFilesFolder), shownRenamedInput());
        const UniFormatValue values[] = {shown.c_str(), exporterDescriptor->name};
        progressWindow->setFileLine(uistring::kWritingFileLine, values);
        progressWindow->resetBar();
        progressWindow->clearStatus();
    } else {
        callTask(kProgressPhase, uistring::kWritingPhase, reinterpret_cast<std::intptr_t>(outputSpec));
        callTask(kProgressReset, 0, 0);
    }
}

// Told once the output is in place, by the name it took: a file that failed is saved nowhere. An output
// that went to the converted-files folder, or the output -o named that took a numbered name since a file
// stood at that name, is not where the person looks for it: its line is told even where no progress
// shows.
void CExportEngine::tellIfPlacedElsewhere(bool inConvertedFilesFolder) {
    if (progressWindow == nullptr) return;
    const bool namedFileNumbered = destination.place == OutputDestination::Place::namedFile &&
                                   plainOutputName.length() > 0 && outputSpec->name.view() != plainOutputName.view();
    if (!inConvertedFilesFolder && !namedFileNumbered) return;
    progressWindow->tellOutputElsewhere(outputWithOrigin(shownOutputName(inConvertedFilesFolder), shownRenamedInput()));
}

void CExportEngine::progress(std::int32_t done, std::int32_t total) {
    if (progressWindow != nullptr) {
        progressWindow->setBar(done, total);
        // A sheet reports after each of its rows; the status text changes only with the percentage.
        const std::int32_t percent = progressPercent(done, total);
        if (percent == shownPercent) return;
        shownPercent = percent;
        const UniFormatValue values[] = {percent};
        progressWindow->setStatus(uistring::kWritingPercent, values);
        return;
    }
    callTask(kProgressValue, done, total);
}

bool CExportEngine::stopRequested() {
    return progressWindow != nullptr ? progressWindow->poll() == 1 : callTask(kProgressPoll, 0, 0) == 1;
}

void CExportEngine::pollStop() {
    if (stopRequested()) throwFail(result::kStopQuietly, __LINE__, unit::kExportEngine);
}

std::int16_t CExportEngine::callTask(std::int32_t code, std::intptr_t a, std::intptr_t b) {
    if (task == nullptr) return 0;
    const TaskDescriptor& request = task->request();
    if (request.progressCallback == nullptr) return 0;
    return request.progressCallback(code, a, b, request.callbackData);
}

std::int16_t CExportEngine::endDocument(XParamBlock* block) {
    throwIfRequestFailed(exporterRegistry->send(request::kSelEndDocument, block), *block, __LINE__, unit::kExportEngine);
    // What the exporter left out goes with the file's result, beside what the importer left out, and
    // is told once the file is written.
    if (task != nullptr && block->warnings != nullptr) task->addWarnings(*block->warnings);
    disposeXParamBlock(block);
    return 1;
}

std::int32_t CExportEngine::storyCounter(std::int16_t exportKind) const {
    if (exportKind < request::kSelBeginStory || exportKind >= request::kSelBeginStory + kSideStoryCounters) return 0;
    return storyCounters[exportKind - request::kSelBeginStory];
}

std::int32_t& CExportEngine::counterOf(std::int16_t exportKind) {
    return storyCounters[exportKind - request::kSelBeginStory];
}

// A story holds fewer units than 32 bits count, but the counters run over every story of the document:
// the one past the last is refused rather than numbered with a number already given.
std::int32_t CExportEngine::takeNumber(std::int16_t exportKind) {
    std::int32_t& counter = counterOf(exportKind);
    if (counter == INT32_MAX) {
        throwFailOfKind(result::kNullObject, FailureKind::tooLarge, __LINE__, unit::kExportEngine,
                            u"the document has more than 2,147,483,647 references of one kind (notes, comments, "
                            u"fields or text boxes), the most it can number");
    }
    return counter++;
}

char16_t* CExportEngine::runBuffer() {
    if (ownRunBuffer == nullptr) {
        ownRunBuffer = static_cast<char16_t*>(allocMemory(kTaskTextBufferUnits * static_cast<std::int32_t>(sizeof(char16_t))));
        throwIfNull(ownRunBuffer, __LINE__, unit::kExportEngine);
    }
    return ownRunBuffer;
}
