// The document pass of the import engine: request 0, every sheet with its stories, the document
// element "Zevozav" with the tables the importer collected, request 25 (see CImportEngine.h).
//
// End requests follow their begin requests on every way out: a failure inside a begun sheet still
// sends request 24 (a failed request 24 once more), a failure after request 0 still sends request 25,
// and request 25 goes out once, even when it is its own answer that failed.
#include <memory>
#include <new>
#include <string>

#include "engine/import/CImportEngine.h"
#include "engine/task/CImportTask.h"
#include "engine/translators/CTranslator.h"
#include "engine/translators/ShownKindName.h"
#include "engine/import/DocumentTablesWriter.h"
#include "engine/import/ImporterAnswers.h"
#include "engine/import/RequestFailure.h"
#include "engine/RunChoices.h"
#include "engine/task/ProgressWindow.h"
#include "engine/translators/TranslatorRequest.h"
#include "foundation/CFail.h"
#include "foundation/FailureCode.h"
#include "foundation/SourceUnits.h"
#include "foundation/memory/Memory.h"
#include "foundation/encoding/Utf8Codec.h"
#include "model/storage/CStorage.h"
#include "model/storage/CStream.h"
#include "model/storage/IndexedName.h"
#include "model/params/XParamBlock.h"
#include "resources/UIStringIds.h"

namespace {
constexpr std::size_t kSheetNameUtf8Bytes = 255;    // the UTF-8 name, cut at a character boundary
constexpr std::int16_t kFirstSideKind = 3;          // header, footer, field, comment, bookmark, footnote,
constexpr std::int16_t kLastSideKind = 9;           // endnote: counted into "XSize"
constexpr std::int16_t kGraphicKind = 10;
constexpr std::int16_t kTableKind = 11;
constexpr int kSideKinds = kLastSideKind - kFirstSideKind + 1;
// Why a document whose importer answers no sheet fails: an empty output would pass for its conversion.
constexpr const char16_t* kNothingToConvert = u"it holds nothing to convert";

// The UTF-8 form of the units, cut before the character that would pass the room.
std::string boundedUtf8(const char16_t* units, std::int32_t length) {
    std::string name = utf16ToUtf8String(std::u16string_view(units, static_cast<std::size_t>(length)));
    if (name.size() <= kSheetNameUtf8Bytes) return name;
    std::size_t end = kSheetNameUtf8Bytes;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
    name.resize(end);
    return name;
}

// The block of the whole call, disposed however the call ends.
struct DocumentBlock {
    XParamBlock block{};
    ~DocumentBlock() { disposeXParamBlock(&block); }
};
}  // namespace

std::int32_t CImportEngine::importSheets() {
    DocumentBlock document;
    XParamBlock* block = &document.block;
    bool documentBegun = false;
    try {
        raisingOutOfMemory(__LINE__, unit::kImportEngine, [&] {
            initXParamBlock(task, block);
            block->fileSpec = *inputSpec;
            block->exporterName = exporterNameForRun(importerDescriptor->exportChoice,
                                                     task != nullptr ? task->request().runChoices : nullptr);
            block->chosenSheet = chosenSheet;
            // Importers that work long before or between their runs show it there and poll for Stop.
            block->progressWindow = progressWindow;
            const std::int32_t documentAnswer = openDocument(block);
            throwIfRequestFailed(documentAnswer, *block, __LINE__);
            documentBegun = true;
            checkSheetCountAnswer(*block);
            if (block->sheetCount <= 0) refuseEmptyDocument(__LINE__);
            throwIfError(storage->rootStream()->writeValues(nullptr, 0, "SHEETS %l", block->sheetCount), __LINE__, unit::kImportEngine);

            for (std::int32_t sheet = 0; sheet < block->sheetCount; ++sheet) {
                importSheet(static_cast<std::int16_t>(sheet), block);
                checkSheetCountAnswer(*block);
            }

            const std::unique_ptr<CStream> documentElement(new (std::nothrow) CStream(storage->rootStream(), "Zevozav", 1));
            throwIfNull(documentElement.get(), __LINE__, unit::kImportEngine);
            writeDocumentTables(*block, *documentElement, importerDescriptor->name, inputFile);

            documentBegun = false;
            throwIfError(importerRegistry->send(request::kSelEndDocument, block), __LINE__, unit::kImportEngine);
            // What the importer left out goes with the file's result, told once the file is converted.
            if (task != nullptr) task->keepWarnings(block->warnings);
        });
    } catch (const CFail&) {
        if (documentBegun) importerRegistry->send(request::kSelEndDocument, block);
        rethrowFailure();
    }
    return 0;
}

// The file fails like a document its importer refuses: the person is told why, alone as in a batch, and
// the report log's line tells it too.
void CImportEngine::refuseEmptyDocument(std::int32_t line) {
    throwFailWithReason(result::kErrInaccessible, line, unit::kImportEngine, kNothingToConvert);
}

void CImportEngine::importSheet(std::int16_t sheet, XParamBlock* block) {
    bool sheetBegun = false;
    try {
        raisingOutOfMemory(__LINE__, unit::kImportEngine, [&] {
            showSheetLine(sheet, block->sheetCount);
            sheetStream = new (std::nothrow) CStream(storage->rootStream(), sheetElementName(sheet).c_str(), 1);
            throwIfNull(sheetStream, __LINE__, unit::kImportEngine);
            block->sheetIndex = sheet;
            throwIfRequestFailed(importerRegistry->send(request::kSelBeginSheet, block), *block, __LINE__);
            checkTextAnswer(*block);
            namedSheet = block->textLength != 0;
            if (namedSheet) {
                const std::string name = boundedUtf8(block->textBuffer, block->textLength);
                throwIfError(sheetStream->writeValues(nullptr, 0, "sheetName %s", name.c_str()), __LINE__, unit::kImportEngine);
            }
            sheetBegun = true;

            importStory(request::kSelBeginStory, -1, block);
            std::int32_t counts[kSideKinds] = {};
            for (std::int16_t kind = kFirstSideKind; kind <= kLastSideKind; ++kind) {
                std::int32_t& count = counts[kind - kFirstSideKind];
                while (importStory(kind, count, block) == 1) ++count;
            }
            for (std::int16_t kind : {kGraphicKind, kTableKind}) {
                while (importStory(kind, -1, block) == 1) {
                }
            }
            writeStoryCounts(counts);

            // The flag stays up until the end request succeeded: a failed request 24 is sent once more.
            throwIfError(importerRegistry->send(request::kSelEndSheet, block), __LINE__, unit::kImportEngine);
            sheetBegun = false;
            disposeObject(sheetStream);
        });
    } catch (const CFail&) {
        try {
            if (sheetBegun) throwIfError(importerRegistry->send(request::kSelEndSheet, block), __LINE__, unit::kImportEngine);
        } catch (const CFail&) {
            disposeObject(sheetStream);
            rethrowFailure();
        }
        disposeObject(sheetStream);
        rethrowFailure();
    }
}

std::string CImportEngine::sheetElementName(std::int16_t sheet) {
    return "SHEET_" + std::to_string(sheet);
}

void CImportEngine::showSheetLine(std::int16_t sheet, std::int32_t sheetCount) {
    if (sheetCount <= 1 || progressWindow == nullptr) return;
    const std::string kind = shownKindName(importerDescriptor->name);
    const std::u16string shown = shownInputName();
    const UniFormatValue values[] = {shown.c_str(), sheet + 1, sheetCount, kind.c_str()};
    progressWindow->setFileLine(uistring::kReadingSheetLine, values);
    progressWindow->resetBar();
    progressWindow->clearStatus();
}

// Each count is stored whole, as the decimal text both the 16-bit and the 32-bit letters write: a count
// past 32,767 (a document of 40,000 footnotes) reads back as it was, and a count that fits 16 bits is the
// same text under either letter, so a reader of either reads it alike.
void CImportEngine::writeStoryCounts(const std::int32_t* counts) {
    CStream sizes(sheetStream, "XSize", 1);
    for (int index = 0; index < kSideKinds; ++index)
        sizes.writeValues(nullptr, 0, IndexedName("XSize_fIndx_%03d %%l", index).c_str(), counts[index]);
}
