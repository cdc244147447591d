/*
 * Drives an exporter through one parameter block that all requests share: each step fills the
 * fields it needs and send dispatches the block, so what one request sets is still there for the
 * next. play creates the files and hands over to sendDocument, which settles the code page before
 * the first request, because fillRun converts each run with it. A nonzero result from any dispatch
 * ends the sequence and becomes the answer.
 */
#include "tests/export/RequestPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "engine/export/FileCodePage.h"
#include "engine/export/stories/StoryOnDemand.h"
#include "engine/translators/CExporter.h"
#include "engine/translators/TranslatorDescriptor.h"
#include "engine/translators/TranslatorRequest.h"
#include "export/CodePageConversion.h"
#include "foundation/SourceUnits.h"
#include "foundation/files/CFile.h"
#include "tests/support/FileBytes.h"

namespace exporttest {

namespace {

// Both the size of the text buffer and the limit on units taken from a run; the units of a longer
// run beyond it are not sent.
constexpr std::int32_t kMaxRunUnits = 32767;
constexpr std::int32_t kMaxConvertedBytes = 32767;

}  // namespace

// The conversion area is counted in 16-bit units: 32768 of them make 65536 bytes, well above the
// 32767 converted bytes that fillRun copies at most.
RequestPlayer::RequestPlayer(CExporter& exporter, std::string folder, RunDelivery delivery)
    : exporter(exporter), folder(std::move(folder)), textBuffer(kMaxRunUnits), conversionArea(32768) {
    const TranslatorDescriptor* descriptor = exporter.translatorDescriptor();
    const bool takesUtf16 = descriptor != nullptr && (descriptor->flags1 & kUnicodeTextBit) != 0;
    // An exporter without a descriptor counts as one that does not take UTF-16, so asEngine
    // converts for it.
    convertRuns = delivery == RunDelivery::converted || (delivery == RunDelivery::asEngine && !takesUtf16);
    initXParamBlock(nullptr, &block);
    block.textBuffer = textBuffer.data();
    // Room for the log is taken up front, so that send can add up to 4096 answers without
    // allocating.
    answers.reserve(4096);
}

RequestPlayer::~RequestPlayer() {
    disposeXParamBlock(&block);
}

// The path is the folder and the name simply joined, so the folder must end with its separator.
// ASSERT_TRUE returns from the function it stands in, which therefore has to return void.
void RequestPlayer::createFiles(const std::vector<PlayedSheet>& sheets) {
    for (const PlayedSheet& sheet : sheets) ASSERT_TRUE(testsupport::writeBytes(folder + sheet.fileName, ""));
}

void RequestPlayer::selectFile(const std::string& fileName) {
    assignCString(block.fileSpec.name, fileName.c_str());
    assignCString(block.fileSpec.folder, folder.c_str());
}

// Two results come back: dispatch's return value, which decides whether the sequence goes on, and
// whatever the exporter left in the selector field, which is logged. Since that field may be
// overwritten, it is set anew for each request.
std::int32_t RequestPlayer::send(std::int16_t selector, std::int16_t storyNumber) {
    block.selector = selector;
    block.storyNumber = storyNumber;
    const std::int32_t answer = exporter.dispatch(&block);
    answers.push_back(block.selector);
    return answer;
}

// The form is initialised again for each run, before the run's own values go in, so that nothing
// set for the run before stays in it.
void RequestPlayer::fillRun(const PlayedRun& run) {
    initXForm(&block.form);
    block.form.txtLangVal = run.language;
    block.form.txtSize = run.size;
    block.form.txtData = run.kind;
    block.form.txtFontHAnsi = run.font;  // the font that hint 0 selects
    block.form.txtType = run.anchor != 0 ? storycode::anchor(run.anchor, 1) : 0;
    // The minimum is taken in size_t before the cast, so a very long text can't wrap to a wrong
    // count.
    const auto units = static_cast<std::int32_t>(std::min<std::size_t>(run.text.size(), kMaxRunUnits));
    if (!convertRuns) {
        std::copy_n(run.text.data(), units, textBuffer.data());
        block.textBuffer = textBuffer.data();
        block.textEncoding = kUtf16TextEncoding;
        block.textLength = units;
        return;
    }
    // The engine converts each run on its own, into at most 32767 bytes of its conversion area, as the
    // plain-text writer converts (stand-ins included), so that the file holds the same bytes either way.
    CodePageConversion conversion(unit::kExportEngine);
    const CodePageText converted = conversion.convert(fileEncoding, run.text.data(), units);
    block.textLength = std::min(converted.bytes, kMaxConvertedBytes);
    // A run of no text converts to no bytes, and to no buffer.
    if (block.textLength > 0) {
        // Copied because the converted bytes belong to the local conversion object, which is gone
        // when this function returns, before the block is dispatched.
        std::memcpy(conversionArea.data(), conversion.bytes(), static_cast<std::size_t>(block.textLength));
    }
    block.textBuffer = conversionArea.data();
    block.textEncoding = fileEncoding;
}

std::int32_t RequestPlayer::sendRun(const PlayedRun& run) {
    fillRun(run);
    return send(request::kSelText);
}

std::int32_t RequestPlayer::sendDocument(const std::vector<PlayedSheet>& sheets) {
    // Must come before the document request and the runs: one encoding, chosen from the text of
    // all sheets together, serves the whole play.
    if (convertRuns) {
        const DocumentTextReader readText = [&](CharacterCensus& census) {
            for (const PlayedSheet& sheet : sheets)
                for (const PlayedRun& run : sheet.runs) census.addUnits(run.text);
        };
        // The engine converts into the code page the writer chooses: a workbook's (its sheets named), or
        // the document's.
        const StoryOnDemand* engine = currentStoryOnDemand();
        // Without a current engine the sheets count as a document, and the choice is made from the
        // block's head.
        const bool workbook = engine != nullptr && !engine->currentSheetName().empty();
        fileEncoding = workbook ? chooseWorkbookEncoding(readText) : chooseFileEncoding(block.head, readText);
    }
    std::int32_t answer = send(request::kSelDocument);
    for (std::size_t index = 0; answer == 0 && index < sheets.size(); ++index) {
        selectFile(sheets[index].fileName);
        block.sheetIndex = static_cast<std::int16_t>(index);
        answer = send(request::kSelBeginSheet);
        if (answer == 0) answer = send(exportBeginCode(storykind::kMain));
        for (const PlayedRun& run : sheets[index].runs) {
            // Leaves the run loop only; the checks below then skip the end requests. If the second
            // run answers -1, neither its story, its sheet nor the document is ended, and -1 is
            // returned.
            if (answer != 0) break;
            answer = sendRun(run);
        }
        if (answer == 0) answer = send(exportEndCode(storykind::kMain));
        if (answer == 0) answer = send(request::kSelEndSheet);
    }
    if (answer == 0) answer = send(request::kSelEndDocument);
    return answer;
}

std::int32_t RequestPlayer::play(const std::vector<PlayedSheet>& sheets) {
    createFiles(sheets);
    return sendDocument(sheets);
}

std::int16_t exportEndCode(std::int16_t storyNumber) {
    return static_cast<std::int16_t>(exportBeginCode(storyNumber) + request::kEndStoryOffset);
}

std::string fileBytes(const std::string& path) {
    return testsupport::readBytes(path);
}

std::string hex(const std::string& bytes) {
    std::string text;
    char pair[4];
    for (const char byte : bytes) {
        // The cast keeps a byte above 7F from being sign-extended: E9 would otherwise be formatted
        // as FFFFFFE9. The four chars of the buffer hold two digits, the space and the terminator.
        std::snprintf(pair, sizeof pair, "%02X ", static_cast<unsigned char>(byte));
        text += pair;
    }
    return text;
}

}  // namespace exporttest
