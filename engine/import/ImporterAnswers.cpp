#include "engine/import/ImporterAnswers.h"

#include "engine/import/CImportEngine.h"
#include "foundation/CFail.h"
#include "foundation/SourceUnits.h"
#include "model/params/ParamBlockHost.h"
#include "model/params/XParamBlock.h"

void checkTextAnswer(const XParamBlock& block) {
    if (block.textLength < 0 || block.textLength > kTaskTextBufferUnits) throwFail(result::kNullObject, __LINE__, unit::kImportEngine);
    if (block.textLength > 0 && block.textBuffer == nullptr) throwFail(result::kNullObject, __LINE__, unit::kImportEngine);
}

void checkSheetCountAnswer(const XParamBlock& block) {
    if (block.sheetCount > kMaxSheetCount) throwFail(result::kNullObject, __LINE__, unit::kImportEngine);
}

void checkBackgroundAnswer(const XParamBlock& block) {
    if (block.backgroundLength > kTaskSideBufferBytes) throwFail(result::kNullObject, __LINE__, unit::kImportEngine);
    if (block.backgroundLength > 0 && block.backgroundText == nullptr) throwFail(result::kNullObject, __LINE__, unit::kImportEngine);
}
