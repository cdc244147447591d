// The stored document played sheet by sheet: the export engine's exportSheets and beginDocument (see
// CExportEngine.h).
//
// A document of one sheet (every word-processing document) is written into the one output file named
// by the run. A workbook of several sheets, for an exporter that does not put all sheets into one file,
// becomes a folder of that name holding one file per sheet, named after the sheet. Either way each
// file is staged: the exporter writes it without a name (or straight to standard output, a FIFO) and the
// run puts it in place at the end (OutputStaging.h).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <new>
#include <utility>
#include <vector>

#include "engine/ProgramPreferences.h"
#include "engine/export/CExportEngine.h"
#include "engine/export/output/OutputNaming.h"
#include "engine/export/output/SheetFileName.h"
#include "engine/export/parameters/DocParamsReader.h"
#include "engine/import/CImportEngine.h"
#include "engine/import/ImporterAnswers.h"
#include "engine/import/RequestFailure.h"
#include "engine/task/OutputOrigin.h"
#include "engine/task/ProgressWindow.h"
#include "engine/translators/CTranslator.h"
#include "engine/translators/TranslatorRequest.h"
#include "foundation/CFail.h"
#include "foundation/FailureCode.h"
#include "foundation/SourceUnits.h"
#include "foundation/files/CFile.h"
#include "foundation/memory/Memory.h"
#include "model/params/XParamBlock.h"
#include "model/storage/CStorage.h"
#include "model/storage/CStream.h"
#include "model/story/CStory.h"
#include "model/story/StoryKinds.h"
#include "resources/UIStringIds.h"

namespace {
// The side stories a sheet counts in its "XSize" element, in the order it counts them.
constexpr StoryKind kCountedKinds[] = {StoryKind::header,   StoryKind::footer,   StoryKind::field,
                                       StoryKind::comment,  StoryKind::bookmark, StoryKind::footnote,
                                       StoryKind::endnote};
constexpr std::int32_t kStoredSheetNameBytes = 1024;
constexpr std::int32_t kElementNameBytes = 32;

// Releases what a block owns however exportSheets ends; disposing twice releases nothing more.
struct BlockRelease {
    XParamBlock& block;
    ~BlockRelease() { disposeXParamBlock(&block); }
};

// The mark an element's name gives a story of the kind, when it is one the storage names such a story
// ("footnoteStory0012", "footnoteStory40000") and lies below count; -1 otherwise.
std::int32_t markOfElement(const char* name, std::int16_t storageKind, std::int32_t count) {
    const char* kindName = storyKindNames[storageKind];
    const std::size_t prefix = std::strlen(kindName);
    if (std::strncmp(name, kindName, prefix) != 0 || name[prefix] == 0) return -1;
    std::int64_t mark = 0;
    const char* digit = name + prefix;
    for (; *digit >= '0' && *digit <= '9' && mark < count; ++digit) mark = mark * 10 + (*digit - '0');
    if (*digit != 0 || mark >= count) return -1;
    char expected[kStoryElementNameBytes];
    storyElementName(expected, storageKind, static_cast<std::int32_t>(mark));
    return std::strcmp(expected, name) == 0 ? static_cast<std::int32_t>(mark) : -1;
}

// The marks of the kind's stories that the sheet holds below its stored count, in order. They are found in
// one walk over the sheet's elements rather than looked up mark by mark up to the count, so that a count
// read from a damaged storage (two thousand million) costs no more than the elements the sheet has.
std::vector<std::int32_t> storedMarks(const CStream& sheet, std::int16_t storageKind, std::int32_t count) {
    std::vector<std::int32_t> marks;
    if (count <= 0 || sheet.getNode() == nullptr) return marks;
    raisingOutOfMemory(__LINE__, unit::kExportEngine, [&] {
        for (const xmlNode* child = sheet.getNode()->children; child != nullptr; child = child->next) {
            if (child->type != XML_ELEMENT_NODE) continue;
            const std::int32_t mark = markOfElement(reinterpret_cast<const char*>(child->name), storageKind, count);
            if (mark >= 0) marks.push_back(mark);
        }
    });
    std::sort(marks.begin(), marks.end());
    marks.erase(std::unique(marks.begin(), marks.end()), marks.end());
    return marks;
}
}  // namespace

std::int16_t CExportEngine::exportSheets(FileSpec** outputFiles) {
    XParamBlock block{};
    const BlockRelease release{block};
    CStream* root = storage->rootStream();
    {
        CStream documentStream(root, "Zevozav", 0);
        // The exporter's own failure fails this file; it does not end the batch.
        if (beginDocument(documentStream, &block) != 1) throwFail(documentFailure, __LINE__, unit::kExportEngine);
    }
    if (block.textBuffer == nullptr) block.textBuffer = runBuffer();
    throwIfError(root->readValues(nullptr, nullptr, "SHEETS %l", &block.sheetCount), __LINE__, unit::kExportEngine);
    if (block.sheetCount < 0) block.sheetCount = 0;
    if (block.sheetCount > kMaxSheetCount) refuseSheetCount(__LINE__, unit::kExportEngine);

    if (block.sheetCount > 1 && !allSheetsInOneFile(*exporterDescriptor)) {
        // Standard output and a FIFO take one file: a workbook of several sheets needs one chosen.
        if (staging.writesStraight()) {
            const bool toStandardOutput = destination.place == OutputDestination::Place::standardOutput;
            throwFailOfKind(result::kErrInaccessible, FailureKind::destinationRefused, __LINE__, unit::kExportEngine,
                                u"the workbook has several sheets, and " +
                                    std::u16string(toStandardOutput ? u"standard output" : u"its output") +
                                    u" takes one; choose it with --sheet NAME-OR-NUMBER");
        }
        staging.stageFolderOfSheets(outputFile->getName(), outputFile->getFolder(), outputFile->heldFolder());
        oneFilePerSheet = 1;
    }
    const std::int32_t records = oneFilePerSheet == 1 ? block.sheetCount : 1;
    sheetCountWritten = records;
    *outputFiles = static_cast<FileSpec*>(allocMemory(records * static_cast<std::int32_t>(sizeof(FileSpec))));
    throwIfNull(*outputFiles, __LINE__, unit::kExportEngine);
    if (oneFilePerSheet != 1) stageSingleOutput(&block, *outputFiles);

    for (std::int16_t sheet = 0; sheet < block.sheetCount; ++sheet) exportSheet(sheet, &block, *outputFiles);
    endDocument(&block);
    return result::kSuccess;
}

void CExportEngine::stageSingleOutput(XParamBlock* block, FileSpec* outputFiles) {
    copyFileSpec(outputFiles[0], *outputSpec);
    block->fileSpec = staging.writesStraight() ? staging.stageStraight()
                                               : staging.stage(outputFile->getName(), outputFile->getFolder(), outputFile->heldFolder());
}

void CExportEngine::exportSheet(std::int16_t sheet, XParamBlock* block, FileSpec* outputFiles) {
    bool sheetBegun = false;
    try {
        if (block->sheetCount > 1 && progressWindow != nullptr) {
            const std::u16string shown = outputWithOrigin(shownOutputName(outputInConvertedFilesFolder), shownRenamedInput());
            const UniFormatValue values[] = {shown.c_str(), sheet + 1, block->sheetCount, exporterDescriptor->name};
            progressWindow->setFileLine(uistring::kWritingSheetLine, values);
            progressWindow->resetBar();
            progressWindow->clearStatus();
        }
        char elementName[kElementNameBytes];
        std::snprintf(elementName, sizeof elementName, "SHEET_%d", static_cast<int>(sheet));
        sheetStream = new (std::nothrow) CStream(storage->rootStream(), elementName, 0);
        throwIfNull(sheetStream, __LINE__, unit::kExportEngine);
        readSheetName();
        if (oneFilePerSheet == 1) prepareSheetFile(sheet, block, outputFiles);

        // Read in 32 bits: the counts are stored whole (CImportEngine::writeStoryCounts).
        std::int32_t counts[std::size(kCountedKinds)] = {};
        {
            CStream sizes(sheetStream, "XSize", 0);
            for (std::size_t index = 0; index < std::size(kCountedKinds); ++index) {
                char format[kElementNameBytes];
                std::snprintf(format, sizeof format, "XSize_fIndx_%03d %%l", static_cast<int>(index));
                sizes.readValues(nullptr, nullptr, format, &counts[index]);
            }
        }
        block->sheetIndex = sheet;
        // The exporter asks to hold a kind while it handles the begin (HeldStories.cpp).
        releaseHeldStories();
        throwIfRequestFailed(exporterRegistry->send(request::kSelBeginSheet, block), *block, __LINE__, unit::kExportEngine);
        sheetBegun = true;

        for (std::size_t index = 0; index < std::size(kCountedKinds); ++index) {
            const StoryKind kind = kCountedKinds[index];
            if (reachOf(kind) != StoryReach::asStory) continue;
            std::vector<std::int32_t> marks = storedMarks(*sheetStream, storyNumberOf(kind), counts[index]);
            if (holdsStories(kind)) {
                keepHeldMarks(kind, std::move(marks));
                continue;
            }
            for (const std::int32_t mark : marks) exportStory(nullptr, kind, mark, sheetStream, block);
        }
        exportStory(nullptr, StoryKind::main, -1, sheetStream, block);

        sheetBegun = false;
        throwIfRequestFailed(exporterRegistry->send(request::kSelEndSheet, block), *block, __LINE__, unit::kExportEngine);
        disposeObject(sheetStream);
    } catch (const CFail&) {
        // The exporter closes its file at the end of a begun sheet; an error of that request replaces
        // the first failure.
        try {
            if (sheetBegun) throwIfRequestFailed(exporterRegistry->send(request::kSelEndSheet, block), *block, __LINE__, unit::kExportEngine);
        } catch (const CFail&) {
            disposeObject(sheetStream);
            rethrowFailure();
        }
        disposeObject(sheetStream);
        rethrowFailure();
    }
}

// A workbook's sheets are stored with their names; a document's one sheet has none.
void CExportEngine::readSheetName() {
    char storedName[kStoredSheetNameBytes] = {};
    sheetStream->readValues(nullptr, nullptr, "sheetName %s", storedName);
    storedName[kStoredSheetNameBytes - 1] = 0;
    sheetName = storedName;
}

// A sheet whose file cannot bear its own name is told with the file it went to (SheetFileName.h).
void CExportEngine::prepareSheetFile(std::int16_t sheet, XParamBlock* block, FileSpec* outputFiles) {
    const PascalWString folder = staging.sheetsFolderOfRecords();
    // The folder is new and this run's alone: only its own sheets can take a name in it.
    const SheetFileName file = raisingOutOfMemory(__LINE__, unit::kExportEngine, [&] {
        SheetFileName chosen = chooseSheetFileName(
            *exporterDescriptor, sheetName, sheet, folder,
            [this](const PascalWString& candidate, const PascalWString& in) { return staging.holds(candidate, in); });
        warnSheetFileRenamed(*block, sheetName, sheet, chosen);
        return chosen;
    });
    block->fileSpec = staging.stage(file.name, folder);
    makeFileSpec(outputFiles[sheet], file.name, folder);
}

std::int16_t CExportEngine::beginDocument(CStream& documentStream, XParamBlock* block) {
    readDocParams(task, documentStream, *block, progressWindow, &storyLoadArg);
    documentFailure = failureCode([&] {
        block->fileSpec = *outputSpec;
        block->fileSpec.documentKind = documentKind;
        throwIfRequestFailed(exporterRegistry->send(request::kSelDocument, block), *block, __LINE__, unit::kExportEngine);
    });
    return documentFailure == result::kSuccess ? 1 : 0;
}
