#include "export/CTEXTExporter.h"

#include <new>
#include <optional>

#include "engine/export/FileCodePage.h"
#include "engine/export/stories/StoryOnDemand.h"
#include "export/CTEXTExtruder.h"
#include "export/SymbolFontText.h"
#include "export/TextLayout.h"
#include "foundation/CFail.h"
#include "foundation/FailureCode.h"
#include "foundation/SourceUnits.h"
#include "foundation/memory/Memory.h"
#include "model/params/XParamBlock.h"
#include "model/story/EscapedUnit.h"
#include "model/story/StoryKinds.h"

CTEXTExporter::CTEXTExporter(const TranslatorDescriptor* descriptor)
    : CExporter(descriptor), conversion(unit::kTextExport), fileEncoding(kWindowsLatin1Encoding) {}

CTEXTExporter::~CTEXTExporter() {
    disposeObject(mainExtruder);
}

void CTEXTExporter::doDocument() {
    codePageChosen = false;
    answerYes();
}

// The code page is chosen when the first sheet begins, once its name tells a workbook (whose sheets are
// named) from a document. A document's head names its languages, and its text is read only when they
// leave a choice; a workbook names none, and its text is always read. A workbook's sheets, each a file
// of its own, share the code page chosen for the whole workbook.
void CTEXTExporter::beginSheet() {
    if (!codePageChosen) {
        const DocumentTextReader readText = [](CharacterCensus& census) {
            if (StoryOnDemand* engine = currentStoryOnDemand()) engine->readDocumentText(census);
        };
        fileEncoding = currentTextLayout() == TextLayout::kSheet ? chooseWorkbookEncoding(readText)
                                                                 : chooseFileEncoding(block->head, readText);
        codePageChosen = true;
    }
    answerYes();
}

void CTEXTExporter::beginMainStory() {
    // A main story that ended without its end request leaves its writer behind; its output is dropped.
    disposeObject(mainExtruder);
    mainExtruder = new (std::nothrow) CTEXTExtruder(outputFile(), &byteCount, currentTextLayout());
    throwIfNull(mainExtruder, __LINE__, unit::kTextExport);
    visible.reset();
    labels.reset();
    symbolFontRuns.forget();
    const StoryOnDemand* engine = currentStoryOnDemand();
    leftOut.beginSheet(engine != nullptr ? engine->currentSheetName() : std::string());
    answerYes();
}

void CTEXTExporter::doText() {
    if (mainExtruder != nullptr) {
        // A paragraph's text is held until the next paragraph begins; inside a note written in place the
        // output waits for the note's end. Ended paragraphs go out a block at a time, not a write each.
        if (mainExtruder->paragraphEnded() && block->storyNumber != storykind::kFootnote)
            mainExtruder->flushFullBlock();
        const std::uint8_t* bytes = reinterpret_cast<const std::uint8_t*>(block->textBuffer);
        std::int32_t length = block->textLength;
        const bool utf16 = block->textEncoding == kUtf16TextEncoding;
        if (!utf16 && (length < 0 || (bytes == nullptr && length > 0))) throwFail(result::kNullObject, __LINE__, unit::kTextExport);
        const std::int32_t lastUnit = length <= 0 ? 0 : utf16 ? block->textBuffer[length - 1] : bytes[length - 1];
        writeListLabel(labels.labelBefore(block->rule, *block, lastUnit));
        // An escaped unit's code is the same byte in every code page.
        const char16_t firstUnit = length > 0 ? static_cast<char16_t>(utf16 ? block->textBuffer[0] : bytes[0]) : 0;
        if (const std::optional<char16_t> escaped = escapedUnitOf(block->form, &firstUnit, length)) {
            writeEscapedUnit(*escaped);
        } else if (utf16) {
            writeShownUnits();
        } else {
            writeShownBytes(bytes, length);
        }
    }
    answerYes();
}

// The run's shown units in the file's code page: a character that the code page lacks is left out like
// any other.
void CTEXTExporter::writeShownUnits() {
    const std::u16string_view units = shownUnitsOfRun();
    const CodePageText converted =
        conversion.convert(fileEncoding, units.data(), static_cast<std::int32_t>(units.size()));
    leftOut.noteRun(units, converted);
    if (converted.bytes > 0) mainExtruder->writeRun(conversion.bytes(), converted.bytes, block->form, block->rule);
}

// What a reader sees of the run, the Symbol font's codes as the characters they show. Most runs show
// whole, as stored, in another font: their stored units are used as they stand rather than copied.
std::u16string_view CTEXTExporter::shownUnitsOfRun() {
    const bool endsRow = block->rule.lastCellOfRow == 1;
    const bool symbolFont = symbolFontRuns.inSymbolFont(block->form, *block);
    if (!symbolFont && !joinsNextParagraph(block->rule) &&
        visible.showsWhole(block->form.txtData, block->textBuffer, block->textLength, endsRow))
        return {block->textBuffer, static_cast<std::size_t>(block->textLength)};
    shownUnits.clear();
    raisingOutOfMemory(__LINE__, unit::kTextExport, [&] {
        visible.filter(block->form.txtData, block->textBuffer, block->textLength, shownUnits, endsRow);
    });
    if (symbolFont) showAsSymbolFont(shownUnits);
    joinDropCap(shownUnits, block->rule);
    return shownUnits;
}

// A character the story keeps as an escaped unit, where the text around it shows, in the file's code page
// as any character is, but written as it stands: its byte is never read as one of the story's codes.
void CTEXTExporter::writeEscapedUnit(char16_t character) {
    if (character == 0 || !visible.showsText()) return;
    const CodePageText converted = conversion.convert(fileEncoding, &character, 1);
    leftOut.noteRun(std::u16string_view(&character, 1), converted);
    if (converted.bytes > 0) mainExtruder->writeCharacter(conversion.bytes(), converted.bytes, block->form, block->rule);
}

// A run that arrives converted already: what a reader sees of its bytes, as they are.
void CTEXTExporter::writeShownBytes(const std::uint8_t* bytes, std::int32_t length) {
    shown.clear();
    raisingOutOfMemory(__LINE__, unit::kTextExport, [&] {
        visible.filter(block->form.txtData, reinterpret_cast<const char*>(bytes), length, shown,
                       block->rule.lastCellOfRow == 1);
    });
    joinDropCap(shown, block->rule);
    if (!shown.empty())
        mainExtruder->writeRun(reinterpret_cast<const std::uint8_t*>(shown.data()),
                               static_cast<std::int32_t>(shown.size()), block->form, block->rule);
}

// The label goes out under the style of the paragraph's first run.
void CTEXTExporter::writeListLabel(const std::u16string& label) {
    if (label.empty()) return;
    const CodePageText converted =
        conversion.convert(fileEncoding, label.data(), static_cast<std::int32_t>(label.size()));
    // A label stands before its paragraph's text: what it loses stood in that paragraph.
    leftOut.noteRun(std::u16string_view(), converted);
    mainExtruder->writeRun(conversion.bytes(), converted.bytes, block->form, block->rule);
}

void CTEXTExporter::endMainStory() {
    if (mainExtruder != nullptr) {
        mainExtruder->flush();
        mainExtruder->storeStyleTable();
        disposeObject(mainExtruder);
    }
    answerYes();
}

// The file goes with the sheet: a main story that never ended is dropped with it.
void CTEXTExporter::endSheet() {
    disposeObject(mainExtruder);
    answerYes();
}

// What the file's code page left out goes with the file's result as its warning.
void CTEXTExporter::endDocument() {
    leftOut.tell(*block);
    answerYes();
}

CBaseTranslator* makeTEXTExporter(const TranslatorDescriptor* descriptor) {
    return new (std::nothrow) CTEXTExporter(descriptor);
}
