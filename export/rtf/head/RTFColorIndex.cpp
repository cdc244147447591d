#include "export/rtf/head/RTFColorIndex.h"

#include <limits>

#include "export/rtf/CRTFFile.h"
#include "foundation/CFail.h"
#include "foundation/SourceUnits.h"
#include "model/params/ParamBlockTables.h"
#include "model/records/ValueRecords.h"

std::int16_t rtfColorIndex(const RGBColor& color, const XParamBlock& block) {
    if (equalRGBColor(color, kAutoColor)) return -1;
    const std::int32_t index = findColor(&color, &block);
    if (index < 1) return -1;
    if (index > std::numeric_limits<std::int16_t>::max()) {
        throwFailOfKind(result::kNullObject, FailureKind::tooLarge, __LINE__, unit::kRtfExport,
                            u"the document uses more than 32,767 colours, the most an RTF file can number");
    }
    return static_cast<std::int16_t>(index);
}

void writeRTFColorWord(CRTFFile& out, const XParamBlock& block, const char* word, const RGBColor& color,
                       const RGBColor* unless) {
    // The colour itself is compared, not its number: an exception past the limit is never numbered.
    if (unless != nullptr && equalRGBColor(color, *unless)) return;
    const std::int16_t index = rtfColorIndex(color, block);
    if (index == -1) return;
    out.writeWord(word, index);
}
