// The size an output file may reach: 4 GiB, or 1,000 times its input where that is more. An output that
// would pass it, or pass the largest file the system takes (EFBIG), fails the file with words for the
// size, and leaves nothing behind: no output under its name, no staged file beside it, nothing in the
// temporary-files folder, and no second try in the converted-files folder, where it would be as large.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <limits>

#include "engine/export/output/OutputSizeLimit.h"
#include "engine/export/output/SizeLimitedFile.h"
#include "foundation/encoding/Utf8Codec.h"
#include "tests/engine/export/ExportTestSupport.h"
#include "tests/support/FileBytes.h"
#include "tests/support/RefusedChanges.h"

namespace fs = std::filesystem;

namespace exporttest {
namespace {

constexpr char16_t kSystemLimitReason[] = u"the output would be larger than this system allows a file to be";

std::u16string programLimitReason(const char* limit) {
    return u"the output would be larger than " + utf8ToUtf16String(limit) +
           u", the most this program writes for a file converted from this one";
}

// A floor of a few bytes in place of 4 GiB while it lasts.
class OutputSizeFloor {
public:
    explicit OutputSizeFloor(std::uint64_t bytes) { setLeastOutputSizeLimitForTesting(bytes); }
    ~OutputSizeFloor() { setLeastOutputSizeLimitForTesting(0); }
    OutputSizeFloor(const OutputSizeFloor&) = delete;
    OutputSizeFloor& operator=(const OutputSizeFloor&) = delete;
};

TEST(OutputSizeLimit, IsFourGibibytesOrAThousandTimesTheInput) {
    constexpr std::uint64_t kFourGiB = std::uint64_t{4} << 30;
    constexpr std::uint64_t kMost = std::numeric_limits<std::uint64_t>::max();
    const std::pair<std::uint64_t, std::uint64_t> cases[] = {
        {0, kFourGiB},                           // an input of unknown size
        {1, kFourGiB},
        {kFourGiB / 1000, kFourGiB},             // 1,000 times it is just under 4 GiB
        {kFourGiB / 1000 + 1, (kFourGiB / 1000 + 1) * 1000},
        {std::uint64_t{10} << 30, std::uint64_t{10000} << 30},
        {kMost / 1000, kMost / 1000 * 1000},
        {kMost / 1000 + 1, kMost},               // 1,000 times it does not fit a count
        {kMost, kMost},
    };
    for (const auto& [input, limit] : cases) EXPECT_EQ(outputSizeLimitFor(input), limit) << input;
}

class OutputSizeTest : public ExportEngineTest {
protected:
    OutputSizeTest() {
        log.writeText = true;
        // A converted-files folder stands ready: a file too large is not written again there.
        folders.converted = enginetest::pascal(converted.path());
        folders.useConverted = true;
    }

    // Nothing of the run is left: the folder holds what it held before, and no temporary file stays.
    void expectNothingLeftBehind(const std::vector<std::string>& before) {
        EXPECT_EQ(folderEntries(folder.path()), before);
        EXPECT_TRUE(fs::is_empty(converted.path()));
        // The cache holds the storage the test wrote, and the temporary-files folder empty.
        for (const std::string& entry : folderEntries(cache.path())) {
            if (entry == "Report.xml") continue;
            EXPECT_EQ(entry, "Vostrandimeko temporary files");
            EXPECT_TRUE(fs::is_empty(cache.file(entry))) << entry;
        }
    }

    testsupport::TemporaryFolder converted;
};

struct LimitCase {
    const char* title;
    std::uint64_t floor;
    std::int64_t inputBytes;  // the input beside the output, or -1 for none (its size not known)
    std::size_t outputBytes;
    const char* refusedPast;  // the limit the reason names, or null when the output is written
};

class OutputSizeLimitTest : public OutputSizeTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(OutputSizeLimitTest, AnOutputPastItsLimitIsRefusedAndLeavesNothing) {
    const LimitCase& c = GetParam();
    const OutputSizeFloor floor(c.floor);
    std::vector<std::string> before;
    if (c.inputBytes >= 0) {
        ASSERT_TRUE(testsupport::writeBytes(folder.file("Report.docx"), std::string(static_cast<std::size_t>(c.inputBytes), 'i')));
        before.push_back("Report.docx");
    }
    useMainStory(std::u16string(c.outputBytes, u'x'));

    const std::int16_t code = runEngine();
    if (c.refusedPast == nullptr) {
        ASSERT_EQ(code, 0);
        EXPECT_EQ(testsupport::readBytes(folder.file("Report.rtf")), std::string(c.outputBytes, 'x'));
        return;
    }
    EXPECT_EQ(code, kOutputPastSizeLimit);
    ASSERT_NE(lastFailure, nullptr);
    ASSERT_NE(lastFailure->reason, nullptr);
    EXPECT_EQ(*lastFailure->reason, programLimitReason(c.refusedPast));
    expectNothingLeftBehind(before);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, OutputSizeLimitTest,
    ::testing::Values(LimitCase{"UpToTheFloor", 64, -1, 64, nullptr},
                      LimitCase{"OneBytePastTheFloor", 64, -1, 65, "64 bytes"},
                      LimitCase{"UpToAThousandTimesTheInput", 64, 1, 1000, nullptr},
                      LimitCase{"OneBytePastAThousandTimesTheInput", 64, 1, 1001, "1000 bytes"},
                      LimitCase{"TheFloorAboveAThousandTimesTheInput", 3000, 2, 2500, nullptr}),
    [](const ::testing::TestParamInfo<LimitCase>& param) { return std::string(param.param.title); });

// A workbook written as a folder of one file per sheet: each file is held to the limit apart, and one
// sheet past it fails the whole workbook, its folder with it.
TEST_F(OutputSizeTest, EachSheetsFileIsHeldToTheLimitApart) {
    const OutputSizeFloor floor(16);
    exporterIndex = exporter::kCSV;
    for (const std::size_t secondSheetBytes : {std::size_t{16}, std::size_t{17}}) {
        SCOPED_TRACE(secondSheetBytes);
        fs::remove_all(folder.file("Book.csv"));
        StorageBuilder builder(storagePath());
        builder.addSheet("One");
        builder.addMainStory(std::u16string(16, u'1'));
        builder.addSheet("Two");
        builder.addMainStory(std::u16string(secondSheetBytes, u'2'));
        useStorage(builder, "Book.xlsx");

        const std::int16_t code = runEngine();
        if (secondSheetBytes == 16) {
            ASSERT_EQ(code, 0);
            EXPECT_EQ(testsupport::readBytes(folder.file("Book.csv/One.csv")), std::string(16, '1'));
            EXPECT_EQ(testsupport::readBytes(folder.file("Book.csv/Two.csv")), std::string(16, '2'));
        } else {
            EXPECT_EQ(code, kOutputPastSizeLimit);
            ASSERT_NE(lastFailure, nullptr);
            ASSERT_NE(lastFailure->reason, nullptr);
            EXPECT_EQ(*lastFailure->reason, programLimitReason("16 bytes"));
            expectNothingLeftBehind({});
        }
    }
}

// The system refuses a file that large (as a test makes it answer): the same words without a figure, the
// code the system's.
TEST_F(OutputSizeTest, AFileTheSystemRefusesForItsSizeIsToldInTheSameWords) {
    useMainStory(u"text the system will not take");
    const testsupport::RefusedChanges refusal(folder.path(), EFBIG, false);

    EXPECT_EQ(runEngine(), platform::errorFromErrno(EFBIG));
    ASSERT_NE(lastFailure, nullptr);
    ASSERT_NE(lastFailure->reason, nullptr);
    EXPECT_EQ(*lastFailure->reason, kSystemLimitReason);
    expectNothingLeftBehind({});
}

// The same under a real file size limit (`ulimit -f`), in a child process of its own: with SIGXFSZ
// ignored, the write past it answers EFBIG. The child's exit status tells what it found.
TEST_F(OutputSizeTest, TheProcesssFileSizeLimitIsToldInTheSameWords) {
    constexpr int kWrongCode = 1;
    constexpr int kWrongReason = 2;
    constexpr int kSomethingLeft = 4;
    useMainStory(std::u16string(8192, u'x'));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1024, 1024};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(8);
        int found = 0;
        if (runEngine() != platform::errorFromErrno(EFBIG)) found |= kWrongCode;
        if (lastFailure == nullptr || lastFailure->reason == nullptr || *lastFailure->reason != kSystemLimitReason)
            found |= kWrongReason;
        if (!fs::is_empty(folder.path()) || !fs::is_empty(converted.path())) found |= kSomethingLeft;
        _exit(found);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the code, 2: the reason, 4: a file left behind, 8: no limit set";
}

}  // namespace
}  // namespace exporttest
