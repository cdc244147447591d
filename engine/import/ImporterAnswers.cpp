#include "engine/import/ImporterAnswers.h"

#include <limits>

#include "engine/import/CImportEngine.h"
#include "foundation/CFail.h"
#include "foundation/SourceUnits.h"
#include "model/params/ParamBlockHost.h"
#include "model/params/XParamBlock.h"

void checkTextAnswer(const XParamBlock& block) {
    if (block.textLength < 0 || block.textLength > kTaskTextBufferUnits) throwFail(result::kNullObject, __LINE__, unit::kImportEngine);
    if (block.textLength > 0 && block.textBuffer == nullptr) throwFail(result::kNullObject, __LINE__, unit::kImportEngine);
}

static_assert(kMaxSheetCount <= std::numeric_limits<decltype(XParamBlock::sheetIndex)>::max(),
              "every sheet a conversion takes has an index of the block");

void checkSheetCountAnswer(const XParamBlock& block) {
    if (block.sheetCount > kMaxSheetCount) refuseSheetCount(__LINE__, unit::kImportEngine);
}

// The sheet index of the block and of every exporter's request is 16 bits wide; widening it would change
// what every importer and exporter is handed, for workbooks far beyond any a spreadsheet program makes.
void refuseSheetCount(std::int32_t line, const char* sourceName) {
    throwFailOfKind(result::kNullObject, FailureKind::tooLarge, line, sourceName,
                        u"the workbook has more than 32,767 sheets, the most one conversion can number");
}

void checkBackgroundAnswer(const XParamBlock& block) {
    if (block.backgroundLength > kTaskSideBufferBytes) throwFail(result::kNullObject, __LINE__, unit::kImportEngine);
    if (block.backgroundLength > 0 && block.backgroundText == nullptr) throwFail(result::kNullObject, __LINE__, unit::kImportEngine);
}
