#include "engine/task/FileMessageText.h"

#include "foundation/language/UIStrings.h"

std::u16string fileMessageText(std::uint16_t messageId, const std::u16string& shownName, const UniFormatValue& extra) {
    char16_t format[kLoadStringSize];
    const std::u16string pattern = loadUniText(format, messageId);
    const UniFormatValue values[] = {UniFormatValue(shownName.c_str()), extra};
    return formatUniCoreToString(pattern.c_str(), values);
}
