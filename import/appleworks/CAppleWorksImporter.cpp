#include "import/appleworks/CAppleWorksImporter.h"

#include <new>
#include <string>

#include "engine/translators/TranslatorDescriptor.h"
#include "engine/translators/TranslatorRequest.h"
#include "foundation/CFail.h"
#include "foundation/encoding/FourCharCode.h"
#include "foundation/files/CFile.h"
#include "foundation/language/UIStrings.h"
#include "foundation/text/TextFormat.h"
#include "foundation/memory/Memory.h"
#include "import/appleworks/AppleWorksWalker.h"
#include "import/appleworks/file/AppleWorksFileReader.h"
#include "import/appleworks/file/FileDamage.h"
#include "import/appleworks/file/WholeFile.h"
#include "model/params/XParamBlock.h"
#include "model/story/StoryKinds.h"
#include "resources/UIStringIds.h"

using appleworks::kUnit;

namespace {

constexpr std::int32_t kWordProcessing = 1;
constexpr std::int32_t kPresentation = 5;

// The reason shown for a document kind that is not converted: drawing 0, spreadsheet 2, database 3,
// painting 4 and (version 6) presentation 5 have their own, strings in that order from
// kFirstRefusedAppleWorksKind on; a kind that no document of the family has
// comes from a damaged record, or a version the program does not know.
std::u16string refusalReason(const appleworks::AppleWorksFamily& family, std::int32_t kind) {
    char16_t text[kLoadStringSize];
    if (kind == 0) return loadUniText(text, uistring::kFirstRefusedAppleWorksKind);
    if (kind >= 2 && kind <= 4) {
        return loadUniText(text, static_cast<std::uint16_t>(uistring::kFirstRefusedAppleWorksKind + kind - 1));
    }
    if (kind == kPresentation && family.version == appleworks::kAppleWorks6.version)
        return loadUniText(text, static_cast<std::uint16_t>(uistring::kFirstRefusedAppleWorksKind + 4));
    return formatUniResource(text, uistring::kUnknownAppleWorksKindReason, kind,
                             static_cast<std::int32_t>(family.version));
}

// A walk over a loaded document reads records the file gave: one that is not there fails the file as
// damaged, with the reason, like a failure of the reading itself.
template <typename Step>
auto tellingDamage(Step step) -> decltype(step()) {
    try {
        return step();
    } catch (const CFail& failure) {
        appleworks::raiseWithDamagedContent(failure);
    }
}

}  // namespace

CAppleWorksImporter::CAppleWorksImporter(const TranslatorDescriptor* descriptor,
                                         const appleworks::AppleWorksFamily& fileFamily)
    : CImporter(descriptor), family(fileFamily) {}

CAppleWorksImporter::~CAppleWorksImporter() = default;

void CAppleWorksImporter::identifyFile(const PascalWString& name, const PascalWString& folder, std::int16_t) {
    const std::unique_ptr<CFile> input = openForIdentification(name, folder, kUnit);
    std::uint32_t size = 0;
    throwIfError(input->getSize(size), __LINE__, kUnit);
    // Every conversion asks each importer about its file: a file without our header is known for what it
    // is from its first bytes, and only one with it is read whole.
    std::uint8_t header[appleworks::kFileHeaderSize] = {};
    const bool readable =
        size >= sizeof header && input->read(header, appleworks::kFileHeaderSize, kFromStart, 0) == 0;
    if (readable && appleworks::fileHeaderVersion(header) == appleworks::kClarisWorks4Version) {
        char16_t text[kLoadStringSize];
        refuse(loadUniText(text, uistring::kClarisWorks4Reason), FailureKind::unknownFormat);
    }
    appleworks::WholeFile whole;
    if (!readable || !appleworks::hasFileHeader(header, family) || whole.read(*input, size) != 0) {
        throwFail(result::kErrInaccessible, __LINE__, kUnit);
    }
    // A file that names itself ours is never taken for a file of no known format: a document record that
    // cannot be read is damage, told as such.
    std::int32_t kind = -1;
    try {
        kind = appleworks::AppleWorksFileReader(family, whole.bytes(), whole.size()).identifyDocumentKind();
    } catch (const CFail& failure) {
        if (failure.reason == nullptr) throw;
        refuse(*failure.reason, failure.kind);
    }
    if (kind != kWordProcessing) refuse(refusalReason(family, kind), FailureKind::unknownFormat);
}

// Refuses the file with the reason the user sees, of the kind found; the batch goes on with the next file.
void CAppleWorksImporter::refuse(const std::u16string& reason, FailureKind kind) {
    freeMemory(block->reasonText);
    block->reasonText = duplicateWString(reason.c_str());
    throwIfNull(block->reasonText, __LINE__, kUnit);
    throwFailOfKind(result::kErrInaccessible, kind, __LINE__, kUnit);
}

void CAppleWorksImporter::readDocument() {
    CImporter::readDocument();
    walker.reset(new (std::nothrow) appleworks::AppleWorksWalker(family, block));
    throwIfNull(walker.get(), __LINE__, kUnit);
    throwIfNull(file, __LINE__, kUnit);
    tellingDamage([&] { walker->openDocument(*file); });
    // A word-processing document is one sheet.
    block->sheetCount = 1;
    answerYes();
}

void CAppleWorksImporter::answerStory(bool present) {
    if (present) answerYes();
}

void CAppleWorksImporter::hasMainStory() {
    answerStory(walker != nullptr && tellingDamage([&] { return walker->beginMainStory(); }));
}

void CAppleWorksImporter::hasHeaderStory() {
    answerStory(walker != nullptr && tellingDamage([&] { return walker->beginHeaderFooterStory(true); }));
}

void CAppleWorksImporter::hasFooterStory() {
    answerStory(walker != nullptr && tellingDamage([&] { return walker->beginHeaderFooterStory(false); }));
}

void CAppleWorksImporter::hasFootnoteStory() {
    answerStory(walker != nullptr && tellingDamage([&] { return walker->beginNoteStory(true); }));
}

void CAppleWorksImporter::hasEndnoteStory() {
    answerStory(walker != nullptr && tellingDamage([&] { return walker->beginNoteStory(false); }));
}

// A page-anchored picture is announced as a graphic story without text: the picture itself travels in
// the main text.
void CAppleWorksImporter::hasGraphicStory() {
    answerStory(walker != nullptr && tellingDamage([&] { return walker->nextFrame(); }));
}

void CAppleWorksImporter::hasTableStory() {
    answerStory(walker != nullptr && tellingDamage([&] { return walker->beginTableStory(); }));
}

void CAppleWorksImporter::readText() {
    const std::int16_t story = block->storyNumber;
    const bool served = story == storykind::kMain || story == storykind::kHeader || story == storykind::kFooter ||
                        story == storykind::kTable || story == storykind::kFootnote || story == storykind::kEndnote;
    if (!served || walker == nullptr) {
        answerNoText();
        return;
    }
    tellingDamage([&] { walker->readTextRun(); });
}

void CAppleWorksImporter::endMainStory() {}

void CAppleWorksImporter::endDocument() {
    walker.reset();
    answerYes();
}

CBaseTranslator* makeAppleWorks5Importer(const TranslatorDescriptor* descriptor) {
    return new (std::nothrow) CAppleWorksImporter(descriptor, appleworks::kAppleWorks5);
}

CBaseTranslator* makeAppleWorks6Importer(const TranslatorDescriptor* descriptor) {
    return new (std::nothrow) CAppleWorksImporter(descriptor, appleworks::kAppleWorks6);
}
