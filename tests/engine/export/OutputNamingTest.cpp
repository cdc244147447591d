// Output file names: the input name cut at its last '.', the smallest free number, the exporter's
// suffix, date names, sheet names made safe, and names kept within the file system's limit.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "engine/export/output/OutputNaming.h"
#include "engine/translators/TranslatorDescriptors.h"
#include "foundation/encoding/Utf8Codec.h"
#include "platform/process/Clock.h"
#include "tests/engine/EngineTestSupport.h"

namespace {

using enginetest::pascal;

struct NamingCase {
    const char* input;
    int exporterIndex;
    std::vector<std::string> existing;  // files (a trailing '/' makes a folder) in the output folder
    bool unique;
    const char* expected;
};

class OutputNamingTest : public ::testing::TestWithParam<NamingCase> {};

TEST_P(OutputNamingTest, MakesTheOutputName) {
    const NamingCase& c = GetParam();
    testsupport::TemporaryFolder folder;
    for (const std::string& item : c.existing) {
        if (item.back() == '/') std::filesystem::create_directory(folder.file(item));
        else enginetest::writeBytes(folder.file(item), "x");
    }
    PascalWString name = pascal(c.input);
    makeOutputName(exporterDescriptors[c.exporterIndex], name, pascal(folder.path()), c.unique, false,
                   nameExistsOnDisk);
    EXPECT_EQ(pstringToUtf8(name), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Names, OutputNamingTest,
    ::testing::Values(NamingCase{"Report.docx", exporter::kRTF, {"Report.rtf", "Report1.rtf"}, true, "Report2.rtf"},
                      NamingCase{"Report", exporter::kRTF, {"Report.rtf", "Report1.rtf"}, true, "Report2.rtf"},
                      NamingCase{"archive.tar.docx", exporter::kRTF, {}, true, "archive.tar.rtf"},
                      NamingCase{".docx", exporter::kRTF, {}, true, ".rtf"},
                      NamingCase{"Book.xlsx", exporter::kCSV, {}, true, "Book.csv"},
                      NamingCase{"Book.xlsx", exporter::kCSV, {"Book.csv/"}, true, "Book1.csv"},
                      NamingCase{"Report.docx", exporter::kRTF, {"Report.rtf"}, false, "Report.rtf"},
                      NamingCase{"Notes.docx", exporter::kText, {}, true, "Notes.txt"},
                      NamingCase{"Notes.docx", exporter::kUnicode, {"Notes.txt"}, true, "Notes1.txt"},
                      NamingCase{"Q1.2009", exporter::kCSV, {}, true, "Q1.csv"}));

// A link at the output's name holds it, whether its target is there or gone: an output put there would
// replace the link.
TEST(OutputNamingRulesTest, ALinkAtTheNameIsTaken) {
    testsupport::TemporaryFolder folder;
    enginetest::writeBytes(folder.file("target.txt"), "x");
    std::filesystem::create_symlink(folder.file("gone.txt"), folder.file("Dangling.rtf"));
    std::filesystem::create_symlink(folder.file("target.txt"), folder.file("Linked.rtf"));
    for (const char* input : {"Dangling.docx", "Linked.docx"}) {
        PascalWString name = pascal(input);
        makeOutputName(exporterDescriptors[exporter::kRTF], name, pascal(folder.path()), true, false, nameExistsOnDisk);
        EXPECT_EQ(pstringToUtf8(name), std::string(input, std::strlen(input) - 5) + "1.rtf") << input;
    }
}

// A sheet's name is kept whole: its dots are no extension, so sheets apart stay apart.
TEST(OutputNamingRulesTest, SheetNamesKeepTheirDots) {
    testsupport::TemporaryFolder folder;
    const std::pair<const char*, const char*> sheets[] = {
        {"v1.2", "v1.2.csv"}, {"v1.3", "v1.3.csv"}, {"2023.Q1", "2023.Q1.csv"}, {"Report.final", "Report.final.csv"},
        {"trail.", "trail..csv"}, {"trail", "trail.csv"}, {"trail", "trail1.csv"},
    };
    for (const auto& [sheet, expected] : sheets) {
        PascalWString name = pascal(sheet);
        makeOutputName(exporterDescriptors[exporter::kCSV], name, pascal(folder.path()), true, false, nameExistsOnDisk,
                       NameBase::kWhole);
        EXPECT_EQ(pstringToUtf8(name), expected) << sheet;
        enginetest::writeBytes(folder.file(expected), "x");
    }
}

// Outputs named one after another in one folder, as a long-lived process names them: a name freed below
// the last one taken (the plain name too) is the next output's.
TEST(OutputNamingRulesTest, ANameFreedBelowTheLastOneServesAgain) {
    testsupport::TemporaryFolder folder;
    const auto nameAndMake = [&folder] {
        PascalWString name = pascal("Report.docx");
        makeOutputName(exporterDescriptors[exporter::kRTF], name, pascal(folder.path()), true, false, nameExistsOnDisk);
        const std::string made = pstringToUtf8(name);
        enginetest::writeBytes(folder.file(made), "x");
        return made;
    };
    EXPECT_EQ(nameAndMake(), "Report.rtf");
    EXPECT_EQ(nameAndMake(), "Report1.rtf");
    EXPECT_EQ(nameAndMake(), "Report2.rtf");
    std::filesystem::remove(folder.file("Report1.rtf"));
    EXPECT_EQ(nameAndMake(), "Report1.rtf");
    std::filesystem::remove(folder.file("Report.rtf"));
    EXPECT_EQ(nameAndMake(), "Report.rtf");
    EXPECT_EQ(nameAndMake(), "Report3.rtf");
}

TEST(OutputNamingRulesTest, SuffixComesFromTheDescriptor) {
    TranslatorDescriptor descriptor = exporterDescriptors[exporter::kRTF];
    const auto never = [](const PascalWString&, const PascalWString&) { return false; };
    PascalWString name = pascal("Report.docx");
    descriptor.rules[0].extension[0] = '\0';
    makeOutputName(descriptor, name, pascal("/"), true, false, never);
    EXPECT_EQ(pstringToUtf8(name), "Report") << "neither suffix nor extension: the base alone";
    name = pascal("Report.docx");
    std::snprintf(descriptor.outputSuffix, sizeof descriptor.outputSuffix, "%s", "-converted.rtf");
    makeOutputName(descriptor, name, pascal("/"), true, false, never);
    EXPECT_EQ(pstringToUtf8(name), "Report-converted.rtf");
}

TEST(OutputNamingRulesTest, DateNamesCarryHoursMinutesAndSeconds) {
    platform::setLocalTimeForTesting([] {
        std::tm time{};
        time.tm_year = 126;
        time.tm_mon = 11;
        time.tm_mday = 9;
        time.tm_hour = 10;
        time.tm_min = 29;
        time.tm_sec = 49;
        return time;
    });
    int asked = 0;
    const auto firstTaken = [&asked](const PascalWString&, const PascalWString&) { return asked++ == 0; };
    PascalWString name = pascal("Report.docx");
    makeOutputName(exporterDescriptors[exporter::kRTF], name, pascal("/"), false, true, firstTaken);
    EXPECT_EQ(pstringToUtf8(name), "2026-12-09-102949.rtf");
    name = pascal("Other.docx");
    makeOutputName(exporterDescriptors[exporter::kRTF], name, pascal("/"), true, true, firstTaken);
    EXPECT_EQ(pstringToUtf8(name), "2026-12-09-1029491.rtf") << "the same second again gets a number";
    platform::setLocalTimeForTesting({});
}

// Names longer than a file name may be: the base gives way, never inside a character, the number and
// suffix stay whole, and the naming says it shortened the name, so that the file can tell it. A name that
// fits to its last byte is left whole and not told.
TEST(OutputNamingRulesTest, LongNamesAreShortenedKeepingNumberAndSuffixAndSaySo) {
    const auto times = [](std::u16string_view character, int count) {
        std::u16string text;
        for (int i = 0; i < count; ++i) text += character;
        return text;
    };
    struct LongCase {
        const char* title;
        std::u16string input;
        bool plainTaken;  // the plain name stands in the folder: the output takes a number
        std::u16string expected;
        bool shortened;
    };
    const std::u16string cjk = u"\u8868";
    const LongCase cases[] = {
        {"three-byte characters", times(cjk, 100) + u".docx", false, times(cjk, 83) + u".rtf", true},
        {"two-byte characters", times(u"\u00e9", 200) + u".docx", false, times(u"\u00e9", 125) + u".rtf", true},
        {"surrogate pairs", times(u"\U0001F600", 120) + u".docx", true, times(u"\U0001F600", 62) + u"1.rtf", true},
        // 83 * 3 + 2 + 4 = 255 bytes.
        {"exactly 255 bytes", times(cjk, 83) + u"ab.docx", false, times(cjk, 83) + u"ab.rtf", false},
        {"a number makes it pass", times(cjk, 83) + u"ab.docx", true, times(cjk, 83) + u"a1.rtf", true},
        {"short", u"Report.docx", true, u"Report1.rtf", false},
    };
    for (const LongCase& c : cases) {
        SCOPED_TRACE(c.title);
        PascalWString name = makePascal(c.input);
        int asked = 0;
        const auto firstTaken = [&](const PascalWString&, const PascalWString&) { return c.plainTaken && asked++ == 0; };
        EXPECT_EQ(makeOutputName(exporterDescriptors[exporter::kRTF], name, pascal("/"), true, false, firstTaken), c.shortened);
        EXPECT_EQ(std::u16string(name.view()), c.expected);
    }
}

// A plain name numbered: the stem gives way to the number only where the whole would pass the limit.
TEST(OutputNamingRulesTest, ANumberedNameSaysWhetherItsStemGaveWay) {
    const std::u16string longPlain = std::u16string(300, u'a') + u".rtf";
    const std::u16string numbered(numberedOutputName(longPlain, 12).view());
    EXPECT_TRUE(numbered.ends_with(u"a12.rtf")) << "number and suffix kept";
    EXPECT_TRUE(fitsAsFileName(numbered));
    EXPECT_TRUE(numberedOutputNameShortened(longPlain, 12));
    EXPECT_FALSE(numberedOutputNameShortened(u"Report.rtf", 12));
    EXPECT_FALSE(numberedOutputNameShortened(std::u16string(240, u'a') + u".rtf", 12));
}

TEST(OutputNamingRulesTest, SheetNamesKeepWhatAFileNameHoldsAndStayVisible) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"Sales", "Sales"},  {"a/b", "ab"},          {"../../etc", "etc"},   {"a..b", "a..b"},
        {"v1.2", "v1.2"},    {"trail.", "trail."},   {".hidden", "hidden"},  {"...x.y", "x.y"},
        {"a\tb\r\nc\x7f", "abc"}, {"Отчёт 2.1", "Отчёт 2.1"},
        {"", "Sheet3"},      {"..", "Sheet3"},       {".", "Sheet3"},        {"/", "Sheet3"},
        {"\t", "Sheet3"},
    };
    for (const auto& [stored, expected] : cases)
        EXPECT_EQ(pstringToUtf8(safeSheetName(stored, 2)), expected) << stored;
    EXPECT_EQ(pstringToUtf8(safeSheetName(nullptr, 0)), "Sheet1");
    const std::string longName(400, 'z');
    EXPECT_LE(pstringToUtf8(safeSheetName(longName.c_str(), 0)).size(), static_cast<std::size_t>(kMaxFileNameBytes));
}

}  // namespace
