#include "export/rtf/head/RTFFontNumber.h"

#include "export/RunFont.h"
#include "foundation/language/CLanguage.h"
#include "model/records/character/XForm.h"
#include "model/tables/XFont.h"

namespace {

struct LanguageCharset {
    std::int16_t language;
    std::int16_t charset;
};

constexpr LanguageCharset kLanguageCharsets[] = {
    {29, 238},   {1025, 178}, {1028, 136}, {1032, 161}, {1037, 177},
    {1041, 128}, {1042, 129}, {1049, 204}, {1054, 222}, {2052, 134},
};

}  // namespace

std::int16_t rtfFontNumber(const XForm& form, const XParamBlock& block) {
    if (const XFont* font = runFont(form, block)) return font->fontRTFNumber;
    CLanguage* tables = languageTables();
    if (tables == nullptr) return 0;
    return static_cast<std::int16_t>(tables->zeroAnswer1(selectLanguageByHint(form)));
}

std::int16_t rtfCharsetForLanguage(std::int16_t language) {
    for (const LanguageCharset& entry : kLanguageCharsets)
        if (entry.language == language) return entry.charset;
    return 0;
}
