// Plain text in every language's own code page: for each language a document can name, the code page
// Windows writes it in, the bytes its sample text becomes there, and what is left out; and for each of
// those code pages, the bytes that a text of characters with stand-ins (CodePageStandIns.h) becomes. The
// expected bytes come from the code pages' published tables, not from the converter under test.
#include <gtest/gtest.h>

#include <string>

#include "export/CTEXTExporter.h"
#include "foundation/encoding/CUnicode.h"
#include "foundation/encoding/Utf8Codec.h"
#include "foundation/language/CLanguage.h"
#include "model/params/LanguageEncoding.h"
#include "model/params/NamedLanguages.h"
#include "model/warnings/FileWarnings.h"
#include "tests/export/WriterTestSupport.h"
#include "tests/support/LanguageTablesLoaded.h"

namespace exporttest {
namespace {

const Writer kLanguageTextWriter{"Text", makeTEXTExporter, exporter::kText};

// A language as a document names it, the code page it chooses, a sample of its text, the sample's bytes
// in that code page and how many of its characters the code page leaves out.
struct LanguageSampleRow {
    const char* tag;
    const char* charset;
    std::u16string sample;
    std::string bytes;
    int leftOut;
};

// The sample's Farsi yeh and Persian digits are written as their stand-ins; a Pashto or Sindhi letter
// that Windows-1256 lacks has none and is left out.
const LanguageSampleRow kLanguages[] = {
        {"fa-IR", "WINDOWS-1256", u"\u06A9\u062A\u0627\u0628 \u06CC \u06F1\u06F2", "\x98\xCA\xC7\xC8\x20\xED\x20\x31\x32", 0},
        {"ur-PK", "WINDOWS-1256", u"\u0627\u0631\u062F\u0648 \u0679 \u06D2", "\xC7\xD1\xCF\xE6\x20\x8A\x20\xFF", 0},
        {"ar-SA", "WINDOWS-1256", u"\u0645\u0631\u062D\u0628\u0627", "\xE3\xD1\xCD\xC8\xC7", 0},
        {"ps-AF", "WINDOWS-1256", u"\u067E\u069A\u062A\u0648", "\x81\xCA\xE6", 1},
        {"ug-CN", "WINDOWS-1256", u"\u0626\u0627", "\xC6\xC7", 0},
        {"ku-IQ", "WINDOWS-1256", u"\u06A9\u0648\u0631\u062F\u06CC", "\x98\xE6\xD1\xCF\xED", 0},
        {"sd-Arab-PK", "WINDOWS-1256", u"\u0633\u0646\u068C\u064A", "\xD3\xE4\xED", 1},
        {"ja-JP", "CP932", u"\u3012\uFF11\uFF10\uFF12\uFF0D\uFF10\uFF10\uFF17\uFF14 \u2460\u2160\u3231\u339D\uFF5E\u2225", "\x81\xA7\x82\x50\x82\x4F\x82\x51\x81\x7C\x82\x4F\x82\x4F\x82\x56\x82\x53\x20\x87\x40\x87\x54\x87\x8A\x87\x70\x81\x60\x81\x61", 0},
        {"zh-TW", "CP950", u"\u7E41\u9AD4\u4E2D\u6587", "\xC1\x63\xC5\xE9\xA4\xA4\xA4\xE5", 0},
        {"zh-HK", "CP950", u"\u9999\u6E2F", "\xAD\xBB\xB4\xE4", 0},
        {"zh-MO", "CP950", u"\u6FB3\u9580", "\xBF\x44\xAA\xF9", 0},
        {"zh-Hant-TW", "CP950", u"\u81FA\u7063", "\xBB\x4F\xC6\x57", 0},
        {"zh-CN", "CP936", u"\u7B80\u4F53\u4E2D\u6587", "\xBC\xF2\xCC\xE5\xD6\xD0\xCE\xC4", 0},
        {"ko-KR", "CP949", u"\uD55C\uAD6D\uC5B4 \\", "\xC7\xD1\xB1\xB9\xBE\xEE\x20\x5C", 0},
        {"lt-LT", "WINDOWS-1257", u"\u0105\u010D\u0119\u0117\u012F\u0161\u0173\u016B\u017E", "\xE0\xE8\xE6\xEB\xE1\xF0\xF8\xFB\xFE", 0},
        {"lv-LV", "WINDOWS-1257", u"\u0101\u010D\u0113\u0123\u012B\u0137\u013C\u0146\u0161\u016B\u017E", "\xE2\xE8\xE7\xEC\xEE\xED\xEF\xF2\xF0\xFB\xFE", 0},
        {"et-EE", "WINDOWS-1257", u"\u00F5\u00E4\u00F6\u00FC\u0161\u017E", "\xF5\xE4\xF6\xFC\xF0\xFE", 0},
        {"vi-VN", "WINDOWS-1258", u"Ti\u1EBFng Vi\u1EC7t \u0111\u01A1", "\x54\x69\xEA\xEC\x6E\x67\x20\x56\x69\xEA\xF2\x74\x20\xF0\xF5", 0},
        {"el-GR", "WINDOWS-1253", u"\u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AC", "\xC5\xEB\xEB\xE7\xED\xE9\xEA\xDC", 0},
        {"he-IL", "WINDOWS-1255", u"\u05E2\u05D1\u05E8\u05D9\u05EA", "\xF2\xE1\xF8\xE9\xFA", 0},
        {"th-TH", "WINDOWS-874", u"\u0E20\u0E32\u0E29\u0E32\u0E44\u0E17\u0E22", "\xC0\xD2\xC9\xD2\xE4\xB7\xC2", 0},
        {"tr-TR", "WINDOWS-1254", u"\u011F\u0131\u015F", "\xF0\xFD\xFE", 0},
        {"ru-RU", "WINDOWS-1251", u"\u0420\u0443\u0441\u0441\u043A\u0438\u0439", "\xD0\xF3\xF1\xF1\xEA\xE8\xE9", 0},
        {"bg-BG", "WINDOWS-1251", u"\u0431\u044A\u043B\u0433\u0430\u0440\u0441\u043A\u0438", "\xE1\xFA\xEB\xE3\xE0\xF0\xF1\xEA\xE8", 0},
        {"uk-UA", "WINDOWS-1251", u"\u0457\u0436\u0430\u043A", "\xBF\xE6\xE0\xEA", 0},
        {"sr-Cyrl-RS", "WINDOWS-1251", u"\u0452\u0430\u043A", "\x90\xE0\xEA", 0},
        {"sr-Latn-RS", "WINDOWS-1250", u"\u0111ak", "\xF0\x61\x6B", 0},
        {"pl-PL", "WINDOWS-1250", u"\u0142\u00F3d\u017A", "\xB3\xF3\x64\x9F", 0},
        {"en-US", "WINDOWS-1252", u"Caf\u00E9", "\x43\x61\x66\xE9", 0},
};

// A text of stand-ins: a minus sign, a ligature, a non-breaking hyphen, a no-break space, a Persian
// digit, a line separator, a Farsi yeh and a fullwidth letter. Only Windows-1256 has a stand-in for the
// yeh; the East Asian code pages write the minus, the space and the letter as they hold them.
const std::u16string kStandInText = u"n\u22121 \uFB01 e\u2011mail\u00A0\u06F2\u2028x\u06CC\uFF21";
const std::string kStandInsInSingleByte = "n-1 fi e-mail\xA0" "2\r\nxA";

struct StandInBytesRow {
    const char* charset;
    std::string bytes;  // of kStandInText
    int leftOut;
};

const StandInBytesRow kStandInBytes[] = {
    {"WINDOWS-1252", kStandInsInSingleByte, 1},
    {"WINDOWS-1250", kStandInsInSingleByte, 1},
    {"WINDOWS-1251", kStandInsInSingleByte, 1},
    {"WINDOWS-1253", kStandInsInSingleByte, 1},
    {"WINDOWS-1254", kStandInsInSingleByte, 1},
    {"WINDOWS-1255", kStandInsInSingleByte, 1},
    {"WINDOWS-1256", "n-1 fi e-mail\xA0" "2\r\nx\xED" "A", 0},
    {"WINDOWS-1257", kStandInsInSingleByte, 1},
    {"WINDOWS-1258", kStandInsInSingleByte, 1},
    {"WINDOWS-874", kStandInsInSingleByte, 1},
    {"CP932", "n\x81\x7C" "1 fi e-mail 2\r\nx\x82\x60", 1},
    {"CP936", "n-1 fi e-mail 2\r\nx\xA3\xC1", 1},
    {"CP949", "n-1 fi e-mail 2\r\nx\xA3\xC1", 1},
    {"CP950", "n-1 fi e-mail 2\r\nx\xA2\xCF", 1},
};

const StandInBytesRow* standInBytesOf(const std::string& charset) {
    for (const StandInBytesRow& row : kStandInBytes)
        if (charset == row.charset) return &row;
    return nullptr;
}

// How many characters the file's warning says were left out: 0 without one.
int toldLeftOutCount(const WriterSession& session) {
    const FileWarnings* warnings = session.player.block.warnings;
    if (warnings == nullptr) return 0;
    const std::string told = utf16ToUtf8String(warnings->told());
    if (told.rfind("a character ", 0) == 0) return 1;
    return std::stoi(told);
}

TEST(TextCodePageByLanguage, EachLanguageIsWrittenInItsWindowsCodePageWithItsStandIns) {
    const testsupport::LanguageTablesLoaded tables;
    for (const LanguageSampleRow& language : kLanguages) {
        std::string tag = language.tag;
        const auto id = static_cast<std::int16_t>(languageTables()->languageId(tag.data()));
        const std::string charset = charsetNameForEncoding(static_cast<std::int32_t>(languageEncoding(id)));
        SCOPED_TRACE(std::string(language.tag) + " (" + std::to_string(id) + ")");
        EXPECT_EQ(charset, language.charset);
        const StandInBytesRow* codePage = standInBytesOf(language.charset);
        ASSERT_NE(codePage, nullptr);
        const struct {
            const char* title;
            const std::u16string& text;
            const std::string& bytes;
            int leftOut;
        } samples[] = {
            {"its own text", language.sample, language.bytes, language.leftOut},
            {"the stand-ins", kStandInText, codePage->bytes, codePage->leftOut},
        };
        for (const auto& sample : samples) {
            SCOPED_TRACE(sample.title);
            WriterSession session(kLanguageTextWriter);
            noteNamedLanguage(session.player.block.head, id);
            const std::string bytes = session.writeStory({text(sample.text, id)});
            EXPECT_EQ(session.result, 0);
            EXPECT_EQ(hex(bytes), hex(sample.bytes));
            EXPECT_EQ(toldLeftOutCount(session), sample.leftOut);
        }
    }
}

}  // namespace
}  // namespace exporttest
