#include "export/CUnicodeExporter.h"

#include <new>
#include <optional>

#include "export/CUnicodeExtruder.h"
#include "export/SymbolFontText.h"
#include "export/TextLayout.h"
#include "foundation/CFail.h"
#include "foundation/FailureCode.h"
#include "foundation/SourceUnits.h"
#include "foundation/files/CFile.h"
#include "foundation/memory/Memory.h"
#include "model/params/XParamBlock.h"
#include "model/story/EscapedUnit.h"

namespace {

// U+FEFF in little-endian order.
constexpr std::uint8_t kByteOrderMark[2] = {0xFF, 0xFE};

}  // namespace

CUnicodeExporter::CUnicodeExporter(const TranslatorDescriptor* descriptor) : CExporter(descriptor) {}

CUnicodeExporter::~CUnicodeExporter() {
    disposeObject(mainExtruder);
}

CUnicodeExtruder* CUnicodeExporter::newExtruder(TextLayout layout) {
    auto* extruder = new (std::nothrow) CUnicodeExtruder(outputFile(), layout);
    throwIfNull(extruder, __LINE__, unit::kUnicodeExport);
    return extruder;
}

void CUnicodeExporter::beginSheet() {
    throwIfNullObject(outputFile(), __LINE__, unit::kUnicodeExport);
    // The mark begins the sheet's output where the file stands: at the start of a new file, and after
    // what a file handed over by its descriptor holds already.
    throwIfError(outputFile()->write(kByteOrderMark, sizeof kByteOrderMark, kFromCurrent, 0), __LINE__,
                 unit::kUnicodeExport);
    answerYes();
}

void CUnicodeExporter::beginMainStory() {
    // A main story that ended without its end request leaves its writer behind; its output is dropped.
    disposeObject(mainExtruder);
    mainExtruder = newExtruder(currentTextLayout());
    currentExtruder = mainExtruder;
    mainVisible.reset();
    currentVisible = &mainVisible;
    mainLabels.reset();
    currentLabels = &mainLabels;
    answerYes();
}

void CUnicodeExporter::beginCollectedStory(OwnedList<CUnicodeExtruder>& stories) {
    CUnicodeExtruder* extruder = newExtruder();
    stories.append(extruder);
    currentExtruder = extruder;
    sideVisible.reset();
    currentVisible = &sideVisible;
    sideLabels.reset();
    currentLabels = &sideLabels;
    answerYes();
}

void CUnicodeExporter::beginCommentStory() {
    beginCollectedStory(commentStories);
}

void CUnicodeExporter::beginFootnoteStory() {
    beginCollectedStory(footnoteStories);
}

void CUnicodeExporter::doText() {
    if (currentExtruder != nullptr) {
        if (block->textLength < 0 || (block->textBuffer == nullptr && block->textLength > 0))
            throwFail(result::kNullObject, __LINE__, unit::kUnicodeExport);
        // The main story's text goes out a block at a time; the notes and comments collected beside it
        // follow it once the sheet ends.
        if (currentExtruder == mainExtruder) mainExtruder->flushFullBlock();
        const std::int32_t lastUnit = block->textLength > 0 ? block->textBuffer[block->textLength - 1] : 0;
        const std::u16string label = currentLabels->labelBefore(block->rule, *block, lastUnit);
        if (!label.empty()) currentExtruder->writeRun(label.data(), static_cast<std::int32_t>(label.size()));
        // A character the story keeps as an escaped unit is written as the unit it is, where the text
        // around it shows.
        if (const std::optional<char16_t> escaped = escapedUnitOf(block->form, block->textBuffer, block->textLength)) {
            if (*escaped != 0 && currentVisible->showsText()) currentExtruder->writeCharacter(*escaped);
            answerYes();
            return;
        }
        shown.clear();
        raisingOutOfMemory(__LINE__, unit::kUnicodeExport, [&] {
            currentVisible->filter(block->form.txtData, block->textBuffer, block->textLength, shown,
                                   block->rule.lastCellOfRow == 1);
        });
        showRunFontCharacters(block->form, *block, shown);
        joinDropCap(shown, block->rule);
        if (!shown.empty()) currentExtruder->writeRun(shown.data(), static_cast<std::int32_t>(shown.size()));
    }
    answerYes();
}

// A collected story's text stays pending in its writer until the sheet ends.
void CUnicodeExporter::endCommentStory() {
    currentExtruder = nullptr;
    currentVisible = &mainVisible;
    currentLabels = &mainLabels;
    answerYes();
}

void CUnicodeExporter::endFootnoteStory() {
    currentExtruder = nullptr;
    currentVisible = &mainVisible;
    currentLabels = &mainLabels;
    answerYes();
}

void CUnicodeExporter::endMainStory() {
    if (mainExtruder != nullptr) {
        mainExtruder->flush();
        disposeObject(mainExtruder);
    }
    currentExtruder = nullptr;
    answerYes();
}

void CUnicodeExporter::endSheet() {
    // The file goes with the sheet: a main story that never ended is dropped with it.
    currentExtruder = nullptr;
    disposeObject(mainExtruder);
    for (OwnedList<CUnicodeExtruder>* stories : {&footnoteStories, &commentStories}) {
        for (std::int32_t index = 1; index <= stories->count(); ++index) stories->at(index)->flush();
        stories->clear();
    }
    answerYes();
}

CBaseTranslator* makeUnicodeExporter(const TranslatorDescriptor* descriptor) {
    return new (std::nothrow) CUnicodeExporter(descriptor);
}
