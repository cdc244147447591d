#include "engine/task/FileMessageText.h"

#include "foundation/language/UIStrings.h"

std::u16string fileMessageText(std::uint16_t messageId, const std::u16string& shownName, const UniFormatValue& extra) {
    char16_t format[kLoadStringSize];
    std::u16string pattern = loadUniText(format, messageId);
    if (const std::size_t at = pattern.find(u"%h"); at != std::u16string::npos) pattern[at + 1] = u'u';
    const UniFormatValue values[] = {UniFormatValue(shownName.c_str()), extra};
    return formatUniCoreToString(pattern.c_str(), values);
}
