// Every writer writes the same bytes into a file handed over by its descriptor's path ("/proc/self/fd/<n>")
// as into a new file: a pipe (read as it fills, by a thread of its own) and a file opened for appending,
// streams whose writes can go only where the last ones ended, and a plain file whose descriptor stands
// after what it holds. The documents are large
// enough to fill a pipe several times over, so that the RTF body is copied in pieces and writes wait for
// the reader. The output size limit judges a stream's bytes as a file's.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/export/output/OutputSizeLimit.h"
#include "engine/export/output/SizeLimitedFile.h"
#include "export/CCSVExporter.h"
#include "export/CTEXTExporter.h"
#include "export/CUnicodeExporter.h"
#include "export/rtf/CRTFExporter.h"
#include "tests/export/EngineStandIn.h"
#include "tests/export/WriterTestSupport.h"
#include "tests/support/DrainedPipe.h"
#include "tests/support/FileBytes.h"

namespace exporttest {
namespace streamed {
namespace {

constexpr int kParagraphs = 4000;

// A document of many paragraphs in several scripts, with a table, a line break and a tab.
std::vector<PlayedSheet> document() {
    using namespace storycode;
    std::vector<PlayedRun> runs = {
        text(u"Prices in Z\u00FCrich rose 5\u00A0% \u2013 see below\r"),
        text(u"\u041E\u0442\u0447\u0451\u0442 \u0437\u0430 \u043A\u0432\u0430\u0440\u0442\u0430\u043B\r", 1049),
        text(u"kStartTableString"),
        text(u"Item"), anchorRun(kCellEnd), text(u"Price"), anchorRun(kCellEnd), text(u"\r"),
        text(u"kEndTableString"),
        text(u"Line one"), anchorRun(kLineBreak), text(u"line two\tafter a tab\r"),
    };
    for (int i = 0; i < kParagraphs; ++i)
        runs.push_back(text(u"Paragraph " + std::u16string(30, static_cast<char16_t>(u'a' + i % 26)) + u"\r"));
    return {{"document", runs}};
}

// A workbook of two sheets, each its own file.
std::vector<PlayedSheet> workbook() {
    std::vector<PlayedRun> prices = {text(u"Item\tPrice\tNote\r"), text(u"Caf\u00E9\t3,50\t\"best\" in town\r")};
    for (int i = 0; i < kParagraphs; ++i) prices.push_back(text(u"Row " + std::u16string(30, u'r') + u"\t1\t2\r"));
    return {{"Prices", prices}, {"Staff", {text(u"Name\tCity\r"), text(u"Jos\u00E9\tK\u00F8ge\r")}}};
}

struct StreamedWriter {
    Writer writer;
    std::vector<PlayedSheet> (*sheets)();
};

const StreamedWriter kWriters[] = {
    {{"RTF", makeRTFExporter, exporter::kRTF}, document},
    {{"Text", makeTEXTExporter, exporter::kText}, document},
    {{"Unicode", makeUnicodeExporter, exporter::kUnicode}, document},
    {{"CSV", makeCSVExporter, exporter::kCSV}, workbook},
};

std::vector<PlayedRun> everyRun(const std::vector<PlayedSheet>& sheets) {
    std::vector<PlayedRun> runs;
    for (const PlayedSheet& sheet : sheets) runs.insert(runs.end(), sheet.runs.begin(), sheet.runs.end());
    return runs;
}

// Each sheet's bytes, written into new files.
std::vector<std::string> writtenToFiles(const StreamedWriter& streamed) {
    const std::vector<PlayedSheet> sheets = streamed.sheets();
    const EngineStandIn engine("", everyRun(sheets));
    WriterSession session(streamed.writer);
    EXPECT_EQ(session.player.play(sheets), 0);
    std::vector<std::string> bytes;
    for (const PlayedSheet& sheet : sheets) bytes.push_back(fileBytes(session.folder.file(sheet.fileName)));
    return bytes;
}

// Plays the writer's sheets into the descriptors, one a sheet, as files named by their paths; answers the
// result. The writer is gone, and with it every duplicate it made, when this returns.
std::int32_t writeToDescriptors(const StreamedWriter& streamed, const std::vector<int>& descriptors) {
    std::vector<PlayedSheet> sheets = streamed.sheets();
    const EngineStandIn engine("", everyRun(sheets));
    for (std::size_t index = 0; index < sheets.size(); ++index) sheets[index].fileName = std::to_string(descriptors[index]);
    std::unique_ptr<CExporter> writer(
        static_cast<CExporter*>(streamed.writer.factory(&exporterDescriptors[streamed.writer.descriptorIndex])));
    RequestPlayer player(*writer, "/proc/self/fd/");
    return player.sendDocument(sheets);
}

// The pipes of one run, a sheet each.
struct Pipes {
    explicit Pipes(std::size_t count) {
        for (std::size_t index = 0; index < count; ++index) pipes.push_back(std::make_unique<testsupport::DrainedPipe>());
    }
    std::vector<int> descriptors() const {
        std::vector<int> numbers;
        for (const auto& pipe : pipes) numbers.push_back(pipe->descriptor());
        return numbers;
    }
    std::vector<std::string> bytes() {
        std::vector<std::string> received;
        for (const auto& pipe : pipes) received.push_back(pipe->bytes());
        return received;
    }
    std::vector<std::unique_ptr<testsupport::DrainedPipe>> pipes;
};

class StreamedOutputTest : public ::testing::Test {
protected:
    ~StreamedOutputTest() override { setLeastOutputSizeLimitForTesting(0); }
};

TEST_F(StreamedOutputTest, APipeTakesTheSameBytesAsAFile) {
    for (const StreamedWriter& streamed : kWriters) {
        SCOPED_TRACE(streamed.writer.name);
        const std::vector<std::string> expected = writtenToFiles(streamed);
        ASSERT_GT(expected.front().size(), std::size_t{2} * 65536) << "fills a pipe more than once";
        Pipes pipes(expected.size());
        EXPECT_EQ(writeToDescriptors(streamed, pipes.descriptors()), 0);
        EXPECT_EQ(pipes.bytes(), expected);
    }
}

// A file handed over by its descriptor, holding a line already: opened for appending (a stream), or
// plain with its descriptor standing after the line (as a process's standard output does after it wrote).
struct HeldFileCase {
    const char* title;
    int flags;
    bool standAtEnd;
};

const HeldFileCase kHeldFiles[] = {
    {"appending", O_WRONLY | O_APPEND, false},
    {"plain, standing after what it holds", O_WRONLY, true},
};

// What the file held stays before the output; a byte order mark begins the output, after it.
TEST_F(StreamedOutputTest, AFileHandedOverByItsDescriptorKeepsWhatItHeldAndTakesTheOutputAfterIt) {
    testsupport::TemporaryFolder folder;
    for (const HeldFileCase& held : kHeldFiles) {
        for (const StreamedWriter& streamed : kWriters) {
            SCOPED_TRACE(std::string(streamed.writer.name) + ", " + held.title);
            const std::vector<std::string> expected = writtenToFiles(streamed);
            std::vector<std::string> paths;
            std::vector<int> descriptors;
            for (std::size_t index = 0; index < expected.size(); ++index) {
                paths.push_back(folder.file("held" + std::to_string(index)));
                ASSERT_TRUE(testsupport::writeBytes(paths.back(), "held\n"));
                descriptors.push_back(::open(paths.back().c_str(), held.flags | O_CLOEXEC));
                ASSERT_GE(descriptors.back(), 0);
                if (held.standAtEnd) {
                    ASSERT_EQ(::lseek(descriptors.back(), 0, SEEK_END), 5);
                }
            }
            EXPECT_EQ(writeToDescriptors(streamed, descriptors), 0);
            for (std::size_t index = 0; index < expected.size(); ++index) {
                ::close(descriptors[index]);
                EXPECT_EQ(testsupport::readBytes(paths[index]), "held\n" + expected[index]) << index;
            }
        }
    }
}

TEST_F(StreamedOutputTest, APipeAsLargeAsItsLimitIsWrittenWholeAndOneByteLessRefusesIt) {
    for (const StreamedWriter& streamed : kWriters) {
        SCOPED_TRACE(streamed.writer.name);
        const std::vector<std::string> expected = writtenToFiles(streamed);
        std::size_t largest = 0;
        for (const std::string& bytes : expected) largest = std::max(largest, bytes.size());

        setLeastOutputSizeLimitForTesting(largest);
        Pipes fitting(expected.size());
        EXPECT_EQ(writeToDescriptors(streamed, fitting.descriptors()), 0);
        EXPECT_EQ(fitting.bytes(), expected);

        setLeastOutputSizeLimitForTesting(largest - 1);
        Pipes past(expected.size());
        EXPECT_EQ(writeToDescriptors(streamed, past.descriptors()), kOutputPastSizeLimit);
        EXPECT_LT(past.bytes().front().size(), largest);
        setLeastOutputSizeLimitForTesting(0);
    }
}

}  // namespace
}  // namespace streamed
}  // namespace exporttest
