// The importer's document request and the reading bar's first share (see CImportEngine.h).
//
// A large document is unpacked and parsed whole inside the request before any story is asked for: a
// second and more on a long .docx or Word 2003 document. The parse tells how far it has read
// (foundation/ReadProgress.h), and the engine shows it as the first share of the one reading pass, so
// the bar rises once from 0 to 100 % over the opening and the text: "Opening the document... n%", then
// "Reading source data... n%" from where the opening ended. A request with no long read shows nothing
// of it, and the text has the whole bar.
#include <cstdint>

#include "engine/import/CImportEngine.h"
#include "engine/task/ProgressWindow.h"
#include "engine/task/TaskDescriptor.h"
#include "engine/translators/CTranslator.h"
#include "engine/translators/TranslatorRequest.h"
#include "foundation/ReadProgress.h"
#include "foundation/text/TextFormat.h"
#include "model/params/XParamBlock.h"
#include "resources/UIStringIds.h"

namespace {
// Unpacking and parsing the benchmark's 27 MB document, with what the request does after, take a third of
// the reading phase; the text the rest.
constexpr std::int32_t kOpeningShare = 30;
// The bar's resolution while the text fills the rest: hundredths of a percent.
constexpr std::int32_t kStoryUnits = 10000;
}  // namespace

std::int32_t CImportEngine::openDocument(XParamBlock* block) {
    storyStartPercent = 0;
    // An importer that shows its own progress (a workbook's cells) keeps the whole bar.
    if (!reportsRunProgress()) return importerRegistry->send(request::kSelDocument, block);
    const ReadProgressScope opening([this](std::int32_t readPercent) { showOpening(readPercent); });
    const std::int32_t answer = importerRegistry->send(request::kSelDocument, block);
    if (opening.showed()) storyStartPercent = kOpeningShare;
    return answer;
}

void CImportEngine::showOpening(std::int32_t readPercent) {
    const std::int32_t barPercent = readPercent * kOpeningShare / 100;
    if (progressWindow == nullptr) {
        callTask(kProgressValue, barPercent, 100);
        return;
    }
    progressWindow->setBar(barPercent, 100);
    const UniFormatValue values[] = {barPercent};
    progressWindow->setStatus(uistring::kOpeningPercent, values);
}

void CImportEngine::showStoryProgress(std::int32_t done, std::int32_t total) {
    // A measure past its total is told as such ("Verifying data integrity..."), not as a share.
    if (storyStartPercent == 0 || total <= 0 || done > total || done < 0) {
        progress(done, total);
        return;
    }
    const std::int64_t rest = 100 - storyStartPercent;
    const std::int64_t units = storyStartPercent * std::int64_t{kStoryUnits / 100} +
                               static_cast<std::int64_t>(done) * rest * (kStoryUnits / 100) / total;
    progress(static_cast<std::int32_t>(units), kStoryUnits);
}
