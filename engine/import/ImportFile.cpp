// Opening the importer and the storage: the import engine's importFile (see CImportEngine.h).
//
// The importer is chosen by detection and made current in the registry; the input file is held open
// while the importer reads; the storage is a new document over "<input name without extension>.xml"
// in the temporary-files folder. A successful import saves the storage; every failure from the moment
// the storage file is named on deletes any file of that name, so no half-written storage is left for
// the export side to find.
#include <cctype>
#include <memory>
#include <new>
#include <string>

#include "engine/import/CImportEngine.h"
#include "engine/task/CImportTask.h"
#include "engine/translators/CBaseTranslator.h"
#include "engine/translators/CTranslator.h"
#include "engine/translators/EmptyFileReason.h"
#include "engine/translators/ForeignContent.h"
#include "engine/translators/ShownKindName.h"
#include "engine/task/DocumentOpener.h"
#include "engine/ProgramPreferences.h"
#include "engine/task/ProgressWindow.h"
#include "engine/task/ReportLog.h"
#include "engine/translators/TranslatorRequest.h"
#include "engine/task/UserQuestions.h"
#include "foundation/SourceUnits.h"
#include "foundation/files/AppFolders.h"
#include "foundation/CFail.h"
#include "foundation/files/CFile.h"
#include "foundation/files/FileFailureCause.h"
#include "foundation/files/FileNameFit.h"
#include "foundation/files/ItemFolderScope.h"
#include "foundation/Clock.h"
#include "foundation/CRandom.h"
#include "foundation/FailureCode.h"
#include "foundation/StopPoll.h"
#include "foundation/encoding/FourCharCode.h"
#include "foundation/memory/Memory.h"
#include "foundation/text/TextFormat.h"
#include "foundation/language/UIStrings.h"
#include "model/storage/CStorage.h"
#include "platform/process/StepHook.h"
#include "platform/process/SystemError.h"
#include "resources/UIStringIds.h"

namespace {
constexpr std::int16_t kFileNotFound = 2;
constexpr std::int16_t kPathNotFound = 3;
constexpr std::int32_t kExtensionBytes = 64;
constexpr std::int32_t kNameBytes = 256;
constexpr char16_t kStorageExtension[] = u".xml";

// The importer table's write modes (bits 2-3 of flags0).
constexpr std::int16_t kWriteNoStorage = 0;
constexpr std::int16_t kWriteRefused = 2;

// The text after the name's last point in small letters, "???" without a point.
void readExtension(const FileSpec& input, char (&extension)[kExtensionBytes]) {
    CFile probe(input, kAnyFileCode, kAnyFileCode, 1, 0, kGenericRead, 0);
    std::uint32_t type = 0;
    std::uint32_t creator = 0;
    char name[kNameBytes];
    throwIfError(probe.getTypeAndExtension(&type, &creator, name, kNameBytes, extension, kExtensionBytes), __LINE__,
                 unit::kImportEngine);
    for (char& letter : extension) {
        if (letter == '\0') break;
        letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    }
}

// "<name cut at its last '.'>.xml", its name shortened as every name the program makes is where the
// extension would not fit (a 255-byte name without an extension). The storage is the conversion's own
// and lives only while it runs, so the shortened name stands for no other file.
PascalWString storageNameOf(const PascalWString& inputName) {
    PascalWString name = inputName;
    if (lastIndexOfUnit(name, u'.') >= 0) stripPStringExtension(name);
    return makePascal(fittedFileName(std::u16string(name.view()), kStorageExtension));
}

// A file that is gone or cannot be read is told as such before any importer is asked about it: detection
// would only find that no importer takes it.
void refuseUnreadableInput(const FileSpec& input, char16_t** reason) {
    CFile item(input, kAnyFileCode, kAnyFileCode, 1, 0, kGenericRead, kGenericRead);
    if (item.isFolder()) return;
    const std::int16_t code = item.open();
    if (code == result::kSuccess) return;
    const bool missing = code == kFileNotFound || code == kPathNotFound;
    const bool changed = code == platform::error::kKindChanged;
    char16_t text[kLoadStringSize];
    loadUniText(text, changed ? uistring::kChangedSinceListedCause
                              : missing ? uistring::kDoesNotExist : uistring::kUnreadableFileReason);
    freeMemory(*reason);
    *reason = duplicateWString(text);
    throwIfNull(*reason, __LINE__, unit::kImportEngine);
    throwFailOfKind(result::kErrInaccessible, FailureKind::unreadable, __LINE__, unit::kImportEngine);
}

// A file no importer takes is told by what it is (empty, of another kind, a package too damaged to be
// known), found here where detection refused it, and carried whole to every place that tells it.
[[noreturn]] void raiseUnknownFormat(const CFail& failure, const FileSpec& input) {
    if (const std::u16string empty = emptyFileReason(input); !empty.empty())
        throwFailOfKind(failure.error, FailureKind::emptyFile, failure.line, failure.fileName, empty);
    const ForeignFinding found = unreadablePackageReason(input);
    if (!found.reason.empty()) throwFailOfKind(failure.error, found.kind, failure.line, failure.fileName, found.reason);
    throwFailOfKind(failure.error, FailureKind::unknownFormat, failure.line, failure.fileName);
}

// The size of the input, opened; 0 for a folder, whose bytes are its files'.
std::uint64_t inputBytes(CFile& input) {
    std::uint64_t size = 0;
    return input.getFullSize(size) == result::kSuccess ? size : 0;
}

// Raises the failure again under another code and kind, keeping where it was raised.
[[noreturn]] void raiseAs(const CFail& failure, std::int16_t code, FailureKind kind) {
    CFail changed(failure);
    changed.error = code;
    changed.kind = kind;
    throw changed;
}
// The document's content is kept in the temporary-files folder while it is converted: where that folder
// cannot be made, no file can be converted, and each file's message names the folder.
void refuseWithoutTemporaryFolder(char16_t** reason) {
    const std::int16_t code = failureCode([] { static_cast<void>(temporaryFilesFolder()); });
    if (code == result::kSuccess) return;
    const std::u16string cause = fileFailureCause(code, FileAccess::writing);
    char16_t text[kMessageUnits];
    formatUniResource(text, uistring::kNoTemporaryFolderReason, folderSetUpFailurePath(), cause.c_str());
    freeMemory(*reason);
    *reason = duplicateWString(text);
    throwIfNull(*reason, __LINE__, unit::kImportEngine);
    throwFailOfKind(result::kErrInaccessible, FailureKind::disk, __LINE__, unit::kImportEngine);
}
}  // namespace

std::int16_t CImportEngine::importFile(const char** exportChoice) {
    // The time the log tells is the work's: a chooser or a question that waits on the way is left out.
    const double startTime = workTickCount();
    // Detection and the importer name the file by its name and folder: both reach it through its folder's
    // handle where a walk found it.
    const ItemFolderScope inputFolder(*inputSpec);
    char16_t* reason = nullptr;
    bool registryMade = false;
    bool importerCreated = false;
    std::int16_t kindCode = -1;
    try {
        return raisingOutOfMemory(__LINE__, unit::kImportEngine, [&]() -> std::int16_t {
            if (importerRegistry == nullptr) {
                throwIfNull(importerTable, __LINE__, unit::kImportEngine);
                importerRegistry = new (std::nothrow) CTranslator(importerTable, TranslatorDirection::importers);
                throwIfNull(importerRegistry, __LINE__, unit::kImportEngine);
                registryMade = true;
            }
            char extension[kExtensionBytes] = {};
            try {
                readExtension(*inputSpec, extension);
                platform::reachStep("opening input");
                refuseUnreadableInput(*inputSpec, &reason);
                refuseWithoutTemporaryFolder(&reason);
                throwIfError(importerRegistry->create(importerIndex, &importerDescriptor, &inputSpec->name,
                                                      &inputSpec->folder, &reason),
                             __LINE__, unit::kImportEngine);
            } catch (const CFail& failure) {
                if (registryMade) {
                    disposeObject(importerRegistry);
                    registryMade = false;
                }
                if (failure.error == result::kErrUnknownFormat && !quietBatch() && offerOtherApplication(extension)) {
                    raiseAs(failure, result::kErrCancelled, FailureKind::declined);
                }
                if (failure.error == result::kErrUnknownFormat) raiseUnknownFormat(failure, *inputSpec);
                // The reason goes with the failure's own code and kind to the file's report, which tells
                // them alike in the message, the log and a batch's line.
                if (failure.error == result::kErrInaccessible && reason != nullptr && failure.reason == nullptr) {
                    throwFailOfKind(failure.error, failure.kind, failure.line, failure.fileName, std::u16string(reason));
                }
                rethrowFailure();
            }
            *exportChoice = importerDescriptor->exportChoice;
            importerCreated = true;
            // A file the run leaves for its output is not read at all.
            if (task != nullptr) task->raiseIfOutputThere(*inputSpec, *exportChoice);
            kindCode = importerDescriptor->kindCode;

            if (reportLog != nullptr) {
                // Named as its failure would be: by the path the user gave.
                printResourceLine(*reportLog, uistring::kReadingLogLine, logName(shownInputName()).c_str(),
                                  importerDescriptor->name);
            }
            showReadingPhase();
            makeInputFile();
            // The document's draws start afresh: the ids among them that reach its outputs are then its own,
            // whatever the process converted before it.
            restartSharedRandomForDocument(inputBytes(*inputFile));
            makeStorageFile();

            const std::int16_t writeMode = writeModeOf(*importerDescriptor);
            if (writeMode == kWriteRefused) throwFail(result::kNullObject, __LINE__, unit::kImportEngine);
            if (writeMode == kWriteNoStorage) {
                progress(100, 50);
                progress(100, 100);
            } else {
                storage = new (std::nothrow) CStorage(storageFile, storagemode::kWrite);
                throwIfNull(storage, __LINE__, unit::kImportEngine);
                throwIfError(importSheets(), __LINE__, unit::kImportEngine);
            }
            // An importer that handed the file to another (a protected package, decrypted) read a document
            // of that one's kind, to be written as such.
            const TranslatorEntry* entry = importerRegistry->entryAt(importerIndex);
            if (entry != nullptr && entry->object != nullptr) {
                const TranslatorDescriptor* read = entry->object->documentDescriptor();
                if (read != nullptr && read != entry->object->translatorDescriptor()) {
                    *exportChoice = read->exportChoice;
                    kindCode = read->kindCode;
                }
            }
            // A part whose read Stop ended may have been passed over as missing: what was read is not
            // the document.
            raiseIfStopHeard(__LINE__, unit::kImportEngine);
            logExecutionTime(startTime);

            FileSpec written{};
            makeFileSpec(written, storageFile->getName(), storageFile->getFolder());
            copyFileSpec(*storageSpec, written);
            if (storage != nullptr) finishStorage();
            importerRegistry->release();
            if (registryMade) disposeObject(importerRegistry);
            releaseFiles();
            freeMemory(reason);
            return kindCode;
        });
    } catch (const CFail&) {
        cleanUpAfterFailure(importerCreated, registryMade);
        freeMemory(reason);
        rethrowFailureOrStop(__LINE__, unit::kImportEngine);
    }
}

void CImportEngine::showReadingPhase() {
    if (progressWindow != nullptr) {
        const std::string kind = shownKindName(importerDescriptor->name);
        const std::u16string shown = shownInputName();
        const UniFormatValue values[] = {shown.c_str(), kind.c_str()};
        progressWindow->setPhase(uistring::kReadingPhase);
        progressWindow->setFileLine(uistring::kReadingFileLine, values);
        progressWindow->resetBar();
        // The importer reads the whole document (a large part unpacked and parsed) before any story.
        progressWindow->setStatus(uistring::kOpeningDocument, {});
    } else {
        callTask(kProgressPhase, uistring::kReadingPhase, reinterpret_cast<std::intptr_t>(inputSpec));
        callTask(kProgressReset, 0, 0);
    }
}

void CImportEngine::makeInputFile() {
    inputFile = new (std::nothrow)
        CFile(*inputSpec, kAnyFileCode, kAnyFileCode, firstFileOptionOf(*importerDescriptor),
              secondFileOptionOf(*importerDescriptor), kGenericRead, 0);
    throwIfNull(inputFile, __LINE__, unit::kImportEngine);
    if (!inputFile->isFolder()) throwIfError(inputFile->open(), __LINE__, unit::kImportEngine);
}

void CImportEngine::makeStorageFile() {
    const PascalWString name = storageNameOf(inputSpec->name);
    storageFile = new (std::nothrow) CFile(name, temporaryFilesFolder(), fourCharCode("temp"), fourCharCode("vstk"), 1,
                                           0, kGenericRead | kGenericWrite, 0);
    throwIfNull(storageFile, __LINE__, unit::kImportEngine);
}

// A disk that refuses the storage file (full, read-only, not this user's) is told in words with the
// temporary-files folder, since its bare error number says nothing to the person converting.
void CImportEngine::saveStorage(CStorage& filled) {
    try {
        filled.save();
    } catch (const CFail& failure) {
        if (failure.reason != nullptr || !isFileSystemFailure(failure.error)) throw;
        throwFailOfKind(failure.error, FailureKind::disk, failure.line, failure.fileName,
                        storageFileNotWrittenReason(failure.error, storageFile->getFolder()));
    }
}

// Saves the filled storage unless it goes on in memory alone, and keeps it for the outcome or frees it.
void CImportEngine::finishStorage() {
    // Released first, so a failed save is not saved or released a second time.
    std::unique_ptr<CStorage> filled(storage);
    storage = nullptr;
    if (handOver != StorageHandOver::inMemory) saveStorage(*filled);
    if (handOver == StorageHandOver::throughFile) return;
    // The storage file object goes with this engine; the document outlives it.
    filled->releaseFile();
    handedOver = filled.release();
}

void CImportEngine::logExecutionTime(double startTime) {
    if (reportLog == nullptr) return;
    const double seconds = (workTickCount() - startTime) / 1000.0;
    printResourceLine(*reportLog, uistring::kReadingTimeLogLine, seconds);
}

void CImportEngine::cleanUpAfterFailure(bool importerCreated, bool registryMade) {
    if (storage != nullptr) {
        storage->clearWriteMode();
        disposeObject(storage);
    }
    if (importerCreated && importerRegistry != nullptr) importerRegistry->release();
    if (registryMade) disposeObject(importerRegistry);
    if (storageFile != nullptr) storageFile->remove();
    releaseFiles();
    sheetStream = nullptr;
}

void CImportEngine::releaseFiles() {
    disposeObject(inputFile);
    disposeObject(storageFile);
}

// A file no importer takes: offer the application the desktop opens its kind of file with. Answers
// whether the offer reached an answer; whatever goes wrong inside it only ends the offer.
bool CImportEngine::offerOtherApplication(const char* extension) {
    DocumentOpener* opener = task != nullptr ? task->request().opener : nullptr;
    if (opener == nullptr) return false;
    FileSpec* list = nullptr;
    try {
        PascalWString applicationName{};
        PascalWString applicationFolder{};
        throwIfError(opener->findAssociatedApplication(extension, applicationName, applicationFolder), __LINE__, unit::kImportEngine);
        if (applicationName.length() == 0) throwFail(result::kErrUnknownFormat, __LINE__, unit::kImportEngine);
        const std::u16string display = opener->applicationDisplayName(applicationName, applicationFolder);
        char16_t question[kMessageUnits];
        formatUniResource(question, uistring::kOpenWithQuestion, inputSpec->name, display.c_str());
        const std::int16_t answer =
            askConfirmation(task->asker(), &gPreferences.noAskOtherFiles, gPreferences.otherFilesAnswer, 1,
                            uistring::kOpenWithQuestion, question);
        gPreferences.otherFilesAnswer = answer;
        if (answer == 1) {
            list = static_cast<FileSpec*>(allocMemory(sizeof(FileSpec)));
            throwIfNull(list, __LINE__, unit::kImportEngine);
            *list = *inputSpec;
            throwIfError(opener->openFilesWithApplication(applicationName, applicationFolder, list), __LINE__, unit::kImportEngine);
            freeMemory(list);
        }
        return true;
    } catch (const CFail&) {
        freeMemory(list);
        return false;
    }
}

// The input as the user gave it, as its failure and its log lines name it.
std::u16string CImportEngine::shownInputName() const {
    return task != nullptr ? task->shownNameOf(*inputSpec) : std::u16string(inputSpec->name.view());
}
