/*
 * Turns request codes into calls of member operations through a fixed table and supplies their
 * default answers. An operation answers in the block it was sent: it writes yes into the selector,
 * or leaves the request's own code there to mean no. openFile puts the input file into the shared
 * file member, while openForIdentification hands out a separate file and leaves that member alone.
 * Failures are raised as exceptions and become the result of dispatch.
 */
#include "engine/translators/CImporter.h"

#include <new>

#include "engine/LetterPage.h"
#include "engine/translators/TranslatorDescriptor.h"
#include "engine/translators/TranslatorRequest.h"
#include "foundation/SourceUnits.h"
#include "foundation/files/CFile.h"
#include "model/params/XParamBlock.h"

CImporter::CImporter(const TranslatorDescriptor* descriptor) : CBaseTranslator(descriptor) {}

// The second argument is the request code at which the input file gets opened; for importers that
// is the document request.
std::int32_t CImporter::dispatch(XParamBlock* requestBlock) {
    return dispatchRequest(requestBlock, request::kSelDocument);
}

// The position in the table is the request code, so moving or dropping an entry would send codes
// to the wrong operation. Code 12 reaches readSpecial and 13 readText; the empty slot at 7 keeps
// the footnote story at 8 and the rest in step.
void CImporter::handleSelector() {
    using Operation = void (CImporter::*)();
    // The operations of the requests 0 to 25 in import numbering; 7 (bookmark story) has none.
    static const Operation operations[request::kSelEndDocument + 1] = {
        &CImporter::readDocument,     &CImporter::beginSheet,       &CImporter::hasMainStory,
        &CImporter::hasHeaderStory,   &CImporter::hasFooterStory,   &CImporter::hasFieldStory,
        &CImporter::hasCommentStory,  nullptr,                      &CImporter::hasFootnoteStory,
        &CImporter::hasEndnoteStory,  &CImporter::hasGraphicStory,  &CImporter::hasTableStory,
        &CImporter::readSpecial,      &CImporter::readText,         &CImporter::endMainStory,
        &CImporter::endHeaderStory,   &CImporter::endFooterStory,   &CImporter::endFieldStory,
        &CImporter::endCommentStory,  &CImporter::endBookmarkStory, &CImporter::endFootnoteStory,
        &CImporter::endEndnoteStory,  &CImporter::endGraphicStory,  &CImporter::endTableStory,
        &CImporter::endSheet,         &CImporter::endDocument,
    };
    const std::int16_t code = block->selector;
    // The range test has to come before the table is indexed. A code turned away here leaves the
    // selector as it came, so a 7 goes back as 7 and counts as no.
    if (code < 0 || code > request::kSelEndDocument || operations[code] == nullptr) return;
    (this->*operations[code])();
}

void CImporter::identify(std::int16_t isQuick) {
    // The spec is a pointer supplied by the sender, so it is tested before its name and folder are
    // read.
    throwIfNullObject(block->identifySpec, __LINE__, unit::kImporter);
    identifyFile(block->identifySpec->name, block->identifySpec->folder, isQuick);
}

// Gives the form, rule, page and head their starting values before answering yes, so an importer
// without its own version still hands back a defined document set-up.
void CImporter::readDocument() {
    initXForm(&block->form);
    initXRule(&block->rule);
    initXPage(&block->page, kLetterPageCode);
    initXHead(&block->head);
    answerYes();
}

void CImporter::beginSheet() { answerYes(); }
void CImporter::hasMainStory() { answerYes(); }
// A side story is absent unless an importer says otherwise: the request's own code stays.
void CImporter::hasHeaderStory() {}
void CImporter::hasFooterStory() {}
void CImporter::hasFieldStory() {}
void CImporter::hasCommentStory() {}
void CImporter::hasBookmarkStory() {}
void CImporter::hasFootnoteStory() {}
void CImporter::hasEndnoteStory() {}
void CImporter::hasGraphicStory() {}
void CImporter::hasTableStory() {}
void CImporter::readSpecial() { answerNoText(); }
void CImporter::readText() { answerNoText(); }
void CImporter::endMainStory() { answerYes(); }
void CImporter::endHeaderStory() { answerYes(); }
void CImporter::endFooterStory() { answerYes(); }
void CImporter::endFieldStory() { answerYes(); }
void CImporter::endCommentStory() { answerYes(); }
void CImporter::endBookmarkStory() { answerYes(); }
void CImporter::endFootnoteStory() { answerYes(); }
void CImporter::endEndnoteStory() { answerYes(); }
void CImporter::endGraphicStory() { answerYes(); }
void CImporter::endTableStory() { answerYes(); }
void CImporter::endSheet() { answerYes(); }
void CImporter::endDocument() { answerYes(); }

// The length is cleared along with the answer, because yes alone would leave an earlier textLength
// standing and the story would not end.
void CImporter::answerNoText() {
    block->selector = request::kAnswerYes;
    block->textLength = 0;
}

// The caller owns the result. If open fails, the unique_ptr destroys the file object while the
// failure passes through.
std::unique_ptr<CFile> CImporter::openForIdentification(const PascalWString& name, const PascalWString& folder,
                                                        const char* unit) const {
    // Without a descriptor there is no rule to type the file by, so kAnyFileCode is used for both
    // codes.
    const TranslatorRule* rule = descriptor != nullptr ? &descriptor->rules[0] : nullptr;
    std::unique_ptr<CFile> input(new (std::nothrow) CFile(name, folder, rule ? rule->fileType : kAnyFileCode,
                                                          rule ? rule->creator : kAnyFileCode, 1, 0, kGenericRead,
                                                          kGenericRead));
    throwIfNull(input.get(), __LINE__, unit);
    throwIfError(input->open(), __LINE__, unit);
    return input;
}

void CImporter::openFile() {
    // Request 0 comes once per importer; a second one starts from a fresh file object.
    releaseFile();
    const TranslatorRule* rule = descriptor != nullptr ? &descriptor->rules[0] : nullptr;
    // The pointer goes into the member before open is tried, so after a failed open the object is
    // still where the release can find it.
    file = new (std::nothrow) CFile(block->fileSpec.name, block->fileSpec.folder,
                                    rule != nullptr ? rule->fileType : kAnyFileCode,
                                    rule != nullptr ? rule->creator : kAnyFileCode,
                                    descriptor != nullptr ? firstFileOptionOf(*descriptor) : 0,
                                    descriptor != nullptr ? secondFileOptionOf(*descriptor) : 0, kGenericRead,
                                    kGenericRead);
    throwIfNull(file, __LINE__, unit::kImporter);
    // A package stored as a folder stays unopened for the importer to walk.
    if (!file->isFolder()) throwIfError(file->open(), __LINE__, unit::kImporter);
}
