// An output whose name would pass the 255 bytes a file name may have: the naming cuts the end of its
// base at a character, the file is written under that name, and its warning names the output as it was
// written, wherever the name was chosen (the plain name, a number past a taken name, the next name after
// another run took one first, a workbook's folder of sheets). A name that fits to its last byte is
// written whole and told nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/export/output/OutputNaming.h"
#include "foundation/encoding/Utf8Codec.h"
#include "foundation/files/FileNameFit.h"
#include "model/warnings/FileWarnings.h"
#include "tests/engine/export/ExportTestSupport.h"

namespace fs = std::filesystem;

namespace exporttest {
namespace {

std::string times(const std::string& character, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += character;
    return text;
}

const std::string kCjk = "\xE8\xA1\xA8";  // 3 bytes
// 84 characters and ".x" make an input name of 254 bytes; with ".rtf" its output's would be 256.
const std::string kLongStem = times(kCjk, 84);
// 83 characters and "ab" make an output name of exactly 255 bytes with ".rtf".
const std::string kFullStem = times(kCjk, 83) + "ab";
// An ASCII name travels as a PascalWString too, so it is held to the shorter of the two limits.
const std::size_t kLongestAsciiName = std::min<std::size_t>(kMaxFileNameBytes, kPascalCapacity);

struct ShortenedCase {
    const char* title;
    std::string input;
    std::vector<const char*> sheets;  // more than one: a workbook written as a folder of sheets (CSV)
    std::string existing;             // a file already at this name beside the input; empty: none
    std::string takenFirst;           // the name another run takes between this run's look and its claim
    std::string written;
    bool told;
};

class ShortenedNameWarningTest : public ExportEngineTest {
protected:
    void run(const ShortenedCase& c) {
        StorageBuilder builder(storagePath());
        for (const char* sheet : c.sheets) {
            builder.addSheet(sheet);
            builder.addMainStory(u"1\r");
        }
        useStorage(builder, c.input);
        exporterIndex = c.sheets.size() > 1 ? exporter::kCSV : exporter::kRTF;
        if (!c.existing.empty()) enginetest::writeBytes(folder.file(c.existing), "earlier");
        setNameClaimRaceForTesting([&](const PascalWString& name, const PascalWString&) {
            if (!c.takenFirst.empty() && fromPascal(name) == c.takenFirst && !fs::exists(folder.file(c.takenFirst)))
                enginetest::writeBytes(folder.file(c.takenFirst), "the other run's");
        });
        task->keepWarnings(nullptr);
        const std::int16_t code = runEngine();
        setNameClaimRaceForTesting({});
        ASSERT_EQ(code, 0);
    }
};

TEST_F(ShortenedNameWarningTest, TheOutputIsWrittenUnderTheShortenedNameAndToldByIt) {
    const std::string ascii(252, 'a');
    const ShortenedCase cases[] = {
        {"three-byte characters", kLongStem + ".x", {nullptr}, "", "", times(kCjk, 83) + ".rtf", true},
        {"ASCII", ascii + ".x", {nullptr}, "", "", std::string(kLongestAsciiName - 4, 'a') + ".rtf", true},
        {"exactly 255 bytes", kFullStem + ".x", {nullptr}, "", "", kFullStem + ".rtf", false},
        {"a number makes it pass", kFullStem + ".x", {nullptr}, kFullStem + ".rtf", "",
         times(kCjk, 83) + "a1.rtf", true},
        {"another run takes the name first", kFullStem + ".x", {nullptr}, "", kFullStem + ".rtf",
         times(kCjk, 83) + "a1.rtf", true},
        {"a workbook's folder of sheets", kLongStem + ".x", {"One", "Two"}, "", "", times(kCjk, 83) + ".csv", true},
    };
    for (const ShortenedCase& c : cases) {
        SCOPED_TRACE(c.title);
        run(c);
        EXPECT_EQ(fromPascal(output.name), c.written);
        EXPECT_TRUE(fs::exists(folder.file(c.written)));
        if (c.sheets.size() > 1) {
            EXPECT_EQ(folderEntries(folder.file(c.written)), (std::vector<std::string>{"One.csv", "Two.csv"}));
        }
        std::vector<std::string> told;
        for (const FileWarning& warning : task->warningsOfFile().all()) {
            EXPECT_EQ(warning.kind, WarningKind::outputNameShortened);
            told.push_back(utf16ToUtf8String(warning.line));
        }
        const std::vector<std::string> expected = {
            "its output's name would be longer than the 255 bytes a file's name may be, so it was written as '" +
            c.written + "'"};
        EXPECT_EQ(told, c.told ? expected : std::vector<std::string>{});
        for (const std::string& entry : folderEntries(folder.path())) fs::remove_all(folder.file(entry));
    }
}

}  // namespace
}  // namespace exporttest
