/*
 * Routes each export request to an operation of its own and holds the output file while a sheet is
 * written. The inherited dispatchRequest opens the file on the begin-sheet request, then calls
 * handleSelector, which picks the operation by the block's selector. An operation answers through
 * that same field: it overwrites the request's code with yes, or leaves the code standing as not
 * taken. The file lasts from begin sheet to end sheet, or until an operation fails.
 */
#include "engine/translators/CExporter.h"

#include <new>

#include "engine/export/output/SizeLimitedFile.h"
#include "engine/translators/TranslatorDescriptor.h"
#include "engine/translators/TranslatorRequest.h"
#include "foundation/SourceUnits.h"
#include "foundation/files/CFile.h"
#include "model/params/XParamBlock.h"

CExporter::CExporter(const TranslatorDescriptor* descriptor) : CBaseTranslator(descriptor) {}

std::int32_t CExporter::dispatch(XParamBlock* requestBlock) {
    // Read before the dispatch, because endSheet answers by overwriting the selector with -1;
    // afterwards the request could no longer be recognized.
    const bool endsSheet = requestBlock != nullptr && requestBlock->selector == request::kSelEndSheet;
    const std::int32_t answer = dispatchRequest(requestBlock, request::kSelBeginSheet);
    // The sheet's output file goes with the sheet.
    if (endsSheet) releaseFile();
    return answer;
}

void CExporter::handleSelector() {
    using Operation = void (CExporter::*)();
    // The operations of the requests 0 to 25 in export numbering.
    static const Operation operations[request::kSelEndDocument + 1] = {
        &CExporter::doDocument,        &CExporter::beginSheet,        &CExporter::beginHeaderStory,
        &CExporter::beginFooterStory,  &CExporter::beginFieldStory,   &CExporter::beginCommentStory,
        &CExporter::beginBookmarkStory, &CExporter::beginFootnoteStory, &CExporter::beginEndnoteStory,
        &CExporter::beginGraphicStory, &CExporter::beginTableStory,   &CExporter::beginMainStory,
        &CExporter::doSpecial,         &CExporter::doText,            &CExporter::endHeaderStory,
        &CExporter::endFooterStory,    &CExporter::endFieldStory,     &CExporter::endCommentStory,
        &CExporter::endBookmarkStory,  &CExporter::endFootnoteStory,  &CExporter::endEndnoteStory,
        &CExporter::endGraphicStory,   &CExporter::endTableStory,     &CExporter::endMainStory,
        &CExporter::endSheet,          &CExporter::endDocument,
    };
    const std::int16_t code = block->selector;
    // The code is the table's index, so the table must keep the order of the request numbers. A
    // code outside it, such as -1 or 26, runs nothing and stays in the block, while the dispatch
    // still answers 0.
    if (code < 0 || code > request::kSelEndDocument) return;
    (this->*operations[code])();
}

void CExporter::identify(std::int16_t isQuick) {
    // The item to identify comes in the block and may be null; that becomes a failure before its
    // name and folder are read.
    throwIfNullObject(block->identifySpec, __LINE__, unit::kExporter);
    identifyFile(block->identifySpec->name, block->identifySpec->folder, isQuick);
}

void CExporter::doDocument() { answerYes(); }
void CExporter::beginSheet() { answerYes(); }
// A side story is not taken unless an exporter says otherwise: the request's own code stays.
void CExporter::beginHeaderStory() {}
void CExporter::beginFooterStory() {}
void CExporter::beginFieldStory() {}
void CExporter::beginCommentStory() {}
void CExporter::beginBookmarkStory() {}
void CExporter::beginFootnoteStory() {}
void CExporter::beginEndnoteStory() {}
void CExporter::beginGraphicStory() {}
void CExporter::beginTableStory() {}
void CExporter::beginMainStory() { answerYes(); }
void CExporter::doSpecial() { answerYes(); }
void CExporter::doText() { answerYes(); }
// The end of a side story answers yes by default, although its beginning does not.
void CExporter::endHeaderStory() { answerYes(); }
void CExporter::endFooterStory() { answerYes(); }
void CExporter::endFieldStory() { answerYes(); }
void CExporter::endCommentStory() { answerYes(); }
void CExporter::endBookmarkStory() { answerYes(); }
void CExporter::endFootnoteStory() { answerYes(); }
void CExporter::endEndnoteStory() { answerYes(); }
void CExporter::endGraphicStory() { answerYes(); }
void CExporter::endTableStory() { answerYes(); }
void CExporter::endMainStory() { answerYes(); }
void CExporter::endSheet() { answerYes(); }
void CExporter::endDocument() { answerYes(); }

// The file is stored in the member before it is opened, so when open fails, the failure reaches
// dispatchRequest, which releases it.
void CExporter::openFile() {
    // Every sheet whose begin succeeded ends with request 24; a file still held is the last sheet's.
    releaseFile();
    // Only the first rule supplies the file type and creator; without a descriptor these and both
    // options are 0.
    const TranslatorRule* rule = descriptor != nullptr ? &descriptor->rules[0] : nullptr;
    constexpr std::uint32_t kReadWrite = kGenericRead | kGenericWrite;
    // The output may grow only as far as the conversion's limit allows (SizeLimitedFile.h).
    file = new (std::nothrow)
        SizeLimitedFile(block->fileSpec.name, block->fileSpec.folder, rule != nullptr ? rule->fileType : 0,
                        rule != nullptr ? rule->creator : 0, descriptor != nullptr ? firstFileOptionOf(*descriptor) : 0,
                        descriptor != nullptr ? secondFileOptionOf(*descriptor) : 0, kReadWrite, kReadWrite);
    // Turns the null of a failed nothrow new into a failure before open is called on it.
    throwIfNull(file, __LINE__, unit::kExporter);
    // The export engine has created the file; the base neither creates nor truncates it.
    throwIfError(file->open(), __LINE__, unit::kExporter);
}
