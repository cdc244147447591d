#include "app/SourceDateEpochVariable.h"

#include <cstdio>
#include <cstdlib>

#include "foundation/ConversionTime.h"
#include "foundation/encoding/Utf8Codec.h"
#include "foundation/text/TextFormat.h"
#include "resources/UIStringIds.h"

void applySourceDateEpochVariable(bool tellUnusable) {
    const char* value = std::getenv("SOURCE_DATE_EPOCH");
    const FixedTimeSetting setting = fixedTimeFromText(value);
    setFixedConversionTime(setting.seconds);
    if (setting.valid || !tellUnusable) return;
    const std::u16string told = formatUniResourceToString(uistring::kUnusableSourceDateEpoch, value);
    std::fprintf(stderr, "vostrandimeko: %s\n", utf16ToUtf8String(told).c_str());
    std::fflush(stderr);
}
