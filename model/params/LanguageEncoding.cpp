#include "model/params/LanguageEncoding.h"

#include <algorithm>

namespace {

// A row matches a whole language id, or every id of a primary language (the id's low 10 bits: Arabic of
// every country is 0x01, Chinese of every region 0x04). Whole ids are looked at first.
enum class Match : std::uint8_t { kWholeId, kPrimary };

struct LanguageEncodingEntry {
    Match match;
    std::uint16_t id;
    std::uint32_t encoding;
};

constexpr std::uint32_t kWindowsLatin1 = 1280;
constexpr std::uint32_t kWindowsLatin2 = 1281;
constexpr std::uint32_t kWindowsCyrillic = 1282;
constexpr std::uint32_t kWindowsGreek = 1283;
constexpr std::uint32_t kWindowsTurkish = 1284;
constexpr std::uint32_t kWindowsHebrew = 1285;
constexpr std::uint32_t kWindowsArabic = 1286;
constexpr std::uint32_t kWindowsBaltic = 1287;
constexpr std::uint32_t kWindowsVietnamese = 1288;
constexpr std::uint32_t kIcelandic = 1046;  // Windows-1252 under a number of its own
constexpr std::uint32_t kThai = 1053;                // Windows-874
constexpr std::uint32_t kJapanese = 1056;            // Windows-932
constexpr std::uint32_t kSimplifiedChinese = 1057;   // Windows-936
constexpr std::uint32_t kKorean = 1058;              // Windows-949
constexpr std::uint32_t kTraditionalChinese = 1059;  // Windows-950

// Each language's code page as Windows gives it (its "ANSI" code page); a language Windows writes only
// in Unicode (Hindi, Armenian, Georgian...) has no row and gets Windows Latin 1. The order of the rows is
// the order in which everyLanguageEncoding lists the code pages, and so the order in which a workbook's
// choice breaks its ties: Windows Baltic and Vietnamese come last, after every code page chosen before
// they were written, so a text that they tie with another keeps the code page it had.
constexpr LanguageEncodingEntry kLanguageEncodings[] = {
    // Arabic of every country, and the languages Windows writes in Arabic script: Persian, Urdu,
    // Pashto, Uyghur, Central Kurdish, Dari, Sindhi and Punjabi in Arabic script.
    {Match::kPrimary, 0x01, kWindowsArabic},
    {Match::kPrimary, 0x29, kWindowsArabic},
    {Match::kPrimary, 0x20, kWindowsArabic},
    {Match::kPrimary, 0x63, kWindowsArabic},
    {Match::kPrimary, 0x80, kWindowsArabic},
    {Match::kPrimary, 0x92, kWindowsArabic},
    {Match::kPrimary, 0x8C, kWindowsArabic},
    {Match::kWholeId, 0x0859, kWindowsArabic},
    {Match::kWholeId, 0x0846, kWindowsArabic},
    // Central European: Czech, Hungarian, Polish, Romanian, Croatian, Serbian and Bosnian in Latin script
    // (the primary language 0x1A; its Cyrillic ids are below), Slovak, Albanian, Slovenian, Turkmen.
    {Match::kPrimary, 0x05, kWindowsLatin2},
    {Match::kPrimary, 0x0E, kWindowsLatin2},
    {Match::kPrimary, 0x15, kWindowsLatin2},
    {Match::kPrimary, 0x18, kWindowsLatin2},
    {Match::kPrimary, 0x1A, kWindowsLatin2},
    {Match::kPrimary, 0x1B, kWindowsLatin2},
    {Match::kPrimary, 0x1C, kWindowsLatin2},
    {Match::kPrimary, 0x24, kWindowsLatin2},
    {Match::kPrimary, 0x42, kWindowsLatin2},
    // Chinese of Taiwan, Hong Kong and Macao, and Chinese in traditional characters.
    {Match::kWholeId, 0x0404, kTraditionalChinese},
    {Match::kWholeId, 0x0C04, kTraditionalChinese},
    {Match::kWholeId, 0x1404, kTraditionalChinese},
    {Match::kWholeId, 0x7C04, kTraditionalChinese},
    {Match::kPrimary, 0x08, kWindowsGreek},
    {Match::kPrimary, 0x0D, kWindowsHebrew},
    {Match::kPrimary, 0x0F, kIcelandic},
    {Match::kPrimary, 0x11, kJapanese},
    {Match::kPrimary, 0x12, kKorean},
    // Cyrillic: Bulgarian, Russian, Ukrainian, Belarusian, Tajik, Macedonian, Kazakh, Kyrgyz, Tatar,
    // Mongolian, Bashkir, Sakha, and the Cyrillic ids of Serbian, Bosnian, Azerbaijani and Uzbek.
    {Match::kPrimary, 0x02, kWindowsCyrillic},
    {Match::kPrimary, 0x19, kWindowsCyrillic},
    {Match::kPrimary, 0x22, kWindowsCyrillic},
    {Match::kPrimary, 0x23, kWindowsCyrillic},
    {Match::kPrimary, 0x28, kWindowsCyrillic},
    {Match::kPrimary, 0x2F, kWindowsCyrillic},
    {Match::kPrimary, 0x3F, kWindowsCyrillic},
    {Match::kPrimary, 0x40, kWindowsCyrillic},
    {Match::kPrimary, 0x44, kWindowsCyrillic},
    {Match::kWholeId, 0x0450, kWindowsCyrillic},
    {Match::kPrimary, 0x6D, kWindowsCyrillic},
    {Match::kPrimary, 0x85, kWindowsCyrillic},
    {Match::kWholeId, 0x0C1A, kWindowsCyrillic},
    {Match::kWholeId, 0x1C1A, kWindowsCyrillic},
    {Match::kWholeId, 0x281A, kWindowsCyrillic},
    {Match::kWholeId, 0x301A, kWindowsCyrillic},
    {Match::kWholeId, 0x201A, kWindowsCyrillic},
    {Match::kWholeId, 0x082C, kWindowsCyrillic},
    {Match::kWholeId, 0x0843, kWindowsCyrillic},
    {Match::kPrimary, 0x1E, kThai},
    // Turkish, and Azerbaijani and Uzbek in Latin script.
    {Match::kPrimary, 0x1F, kWindowsTurkish},
    {Match::kPrimary, 0x2C, kWindowsTurkish},
    {Match::kPrimary, 0x43, kWindowsTurkish},
    // Chinese of the PRC and Singapore, and Chinese in simplified characters.
    {Match::kPrimary, 0x04, kSimplifiedChinese},
    // Estonian, Latvian, Lithuanian.
    {Match::kPrimary, 0x25, kWindowsBaltic},
    {Match::kPrimary, 0x26, kWindowsBaltic},
    {Match::kPrimary, 0x27, kWindowsBaltic},
    {Match::kPrimary, 0x2A, kWindowsVietnamese},
};

constexpr std::uint16_t kPrimaryLanguageMask = 0x3FF;

}  // namespace

std::uint32_t languageEncoding(std::int32_t languageId) {
    const auto id = static_cast<std::uint16_t>(static_cast<std::int16_t>(languageId));
    for (const LanguageEncodingEntry& entry : kLanguageEncodings)
        if (entry.match == Match::kWholeId && entry.id == id) return entry.encoding;
    // A primary language alone (0x0004) is a language of its own too: no whole id above matches it.
    const std::uint16_t primary = id & kPrimaryLanguageMask;
    if (primary == 0) return kWindowsLatin1;
    for (const LanguageEncodingEntry& entry : kLanguageEncodings)
        if (entry.match == Match::kPrimary && entry.id == primary) return entry.encoding;
    return kWindowsLatin1;
}

std::vector<std::uint32_t> everyLanguageEncoding() {
    std::vector<std::uint32_t> encodings{kWindowsLatin1};
    for (const LanguageEncodingEntry& entry : kLanguageEncodings)
        if (std::find(encodings.begin(), encodings.end(), entry.encoding) == encodings.end())
            encodings.push_back(entry.encoding);
    return encodings;
}
