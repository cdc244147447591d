// The program's writers held to the output size limit through the export engine: an output exactly as
// large as its limit is written as it would be without one, and one byte less refuses it, wherever the
// byte past it comes (the last one, or the RTF writer's head put before its body); a body that passes the
// limit while it is written fails the file then. Either way nothing stays on disk: no output, no staged
// file, no body file in the temporary-files folder.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "engine/export/output/OutputSizeLimit.h"
#include "engine/export/output/SizeLimitedFile.h"
#include "export/CCSVExporter.h"
#include "export/CTEXTExporter.h"
#include "export/CUnicodeExporter.h"
#include "export/rtf/CRTFExporter.h"
#include "foundation/memory/Memory.h"
#include "model/CPicture.h"
#include "tests/engine/export/ExportTestSupport.h"
#include "tests/support/FileBytes.h"

namespace fs = std::filesystem;

namespace exporttest {
namespace {

struct SizedWriter {
    const char* name;
    std::int32_t index;
    TranslatorFactory make;
    const char* extension;
};

const SizedWriter kSizedWriters[] = {
    {"RTF", exporter::kRTF, makeRTFExporter, ".rtf"},
    {"Text", exporter::kText, makeTEXTExporter, ".txt"},
    {"Unicode", exporter::kUnicode, makeUnicodeExporter, ".txt"},
    {"CSV", exporter::kCSV, makeCSVExporter, ".csv"},
};

class WrittenOutputSizeTest : public ExportEngineTest {
protected:
    WrittenOutputSizeTest() {
        for (const SizedWriter& writer : kSizedWriters)
            exporters[writer.index] = {writer.make, nullptr, &exporterDescriptors[writer.index]};
    }
    ~WrittenOutputSizeTest() override { setLeastOutputSizeLimitForTesting(0); }

    // A story of many paragraphs, so that the RTF body is written in several pieces.
    void useLongStory(int paragraphs) {
        std::u16string text;
        for (int i = 0; i < paragraphs; ++i) text += u"Paragraph " + std::u16string(20, u'a' + static_cast<char16_t>(i % 26)) + u"\r";
        useMainStory(text);
    }

    std::int16_t runUnder(std::uint64_t limit) {
        setLeastOutputSizeLimitForTesting(limit);
        const std::int16_t code = runEngine();
        setLeastOutputSizeLimitForTesting(0);
        return code;
    }

    void expectNothingLeftBehind() {
        EXPECT_EQ(folderEntries(folder.path()), std::vector<std::string>{});
        for (const std::string& entry : folderEntries(cache.path())) {
            if (entry == "Report.xml") continue;
            EXPECT_TRUE(fs::is_empty(cache.file(entry))) << entry;
        }
    }
};

TEST_F(WrittenOutputSizeTest, AnOutputAsLargeAsItsLimitIsWrittenAndOneByteMoreIsRefused) {
    for (const SizedWriter& writer : kSizedWriters) {
        SCOPED_TRACE(writer.name);
        exporterIndex = writer.index;
        useLongStory(200);
        const std::string name = std::string("Report") + writer.extension;
        ASSERT_EQ(runEngine(), 0);
        const std::string unlimited = testsupport::readBytes(folder.file(name));
        fs::remove(folder.file(name));

        ASSERT_EQ(runUnder(unlimited.size()), 0);
        EXPECT_EQ(testsupport::readBytes(folder.file(name)), unlimited);
        fs::remove(folder.file(name));

        EXPECT_EQ(runUnder(unlimited.size() - 1), kOutputPastSizeLimit);
        ASSERT_NE(lastFailure, nullptr);
        ASSERT_NE(lastFailure->reason, nullptr);
        EXPECT_NE(lastFailure->reason->find(u"the output would be larger than "), std::u16string::npos);
        expectNothingLeftBehind();
    }
}

// The RTF body goes into the output whole: a body past the limit fails the file while it is written, and
// its file in the temporary-files folder goes with it.
TEST_F(WrittenOutputSizeTest, AnRtfBodyPastTheLimitFailsTheFileAndIsRemoved) {
    exporterIndex = exporter::kRTF;
    useLongStory(20000);
    ASSERT_EQ(runEngine(), 0);
    const std::size_t unlimited = testsupport::readBytes(folder.file("Report.rtf")).size();
    fs::remove(folder.file("Report.rtf"));
    ASSERT_GT(unlimited, std::size_t{4} * 65536) << "the body is written in several pieces";

    EXPECT_EQ(runUnder(unlimited / 4), kOutputPastSizeLimit);
    expectNothingLeftBehind();
}

// RTF writes a picture at every drawing, and a header at every section that names it. A main text
// drawing one picture many times, or a header drawing it once in each of many sections, is refused before
// any of it is written when its pictures alone would pass the limit; one that fits is written whole, each
// drawing with its picture, equal to the first.
class RepeatedPictureSizeTest : public WrittenOutputSizeTest, public ::testing::WithParamInterface<bool> {
protected:
    static constexpr int kDrawings = 6;
    static constexpr std::int32_t kHeaderMark = 5;

    RepeatedPictureSizeTest() {
        exporterIndex = exporter::kRTF;
        picture.fType = 9;  // PNG, written as it is
        const std::string bytes(3000, '\x5a');
        picture.fPicData = static_cast<std::uint8_t*>(allocMemory(static_cast<std::int32_t>(bytes.size())));
        std::memcpy(picture.fPicData, bytes.data(), bytes.size());
        picture.fPicLength = static_cast<std::int32_t>(bytes.size());
        Chunk drawing{u"\x01"};
        drawing.form.picData = &picture;
        StorageBuilder builder(storagePath());
        builder.addSheet();
        if (inHeaders()) {
            // One drawing in a header that each of the sections names.
            builder.addStory(storykind::kHeader, 0, {Chunk{u"Logo:"}, drawing}, "", kHeaderMark);
            std::vector<Chunk> sections;
            for (int i = 0; i < kDrawings; ++i) {
                if (i > 0) sections.push_back(Chunk{u"\x08"});
                sections.push_back(Chunk{u"Section"});
            }
            sections.push_back(Chunk{u"\r"});
            for (Chunk& chunk : sections) chunk.firstHeaderRef = kHeaderMark;
            builder.addStory(storykind::kMain, -1, sections);
        } else {
            std::vector<Chunk> chunks(1, Chunk{u"Drawn:"});
            for (int i = 0; i < kDrawings; ++i) chunks.push_back(drawing);
            chunks.push_back(Chunk{u"\r"});
            builder.addStory(storykind::kMain, -1, chunks);
        }
        useStorage(builder);
    }

    static bool inHeaders() { return GetParam(); }

    CPicture picture;
};

INSTANTIATE_TEST_SUITE_P(Drawn, RepeatedPictureSizeTest, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& drawn) {
    return std::string(drawn.param ? "InAHeaderAtEverySection" : "InTheMainText");
});

TEST_P(RepeatedPictureSizeTest, EveryDrawingWritesThePictureAndAFileThatFitsIsWritten) {
    ASSERT_EQ(runEngine(), 0);
    const std::string rtf = testsupport::readBytes(folder.file("Report.rtf"));
    fs::remove(folder.file("Report.rtf"));
    std::vector<std::string> groups;
    for (std::size_t at = rtf.find("{\\pict"); at != std::string::npos; at = rtf.find("{\\pict", at + 1))
        groups.push_back(rtf.substr(at, rtf.find('}', at) - at));
    ASSERT_EQ(groups.size(), std::size_t{kDrawings});
    for (const std::string& group : groups) EXPECT_EQ(group, groups.front());
    std::string line;
    for (int i = 0; i < 65; ++i) line += "5a";
    EXPECT_NE(groups.front().find(line + "\r\n"), std::string::npos) << "the bytes in hexadecimal";

    // The early count never refuses a file that fits, however close to its limit.
    ASSERT_EQ(runUnder(rtf.size()), 0);
    EXPECT_EQ(testsupport::readBytes(folder.file("Report.rtf")), rtf);
}

TEST_P(RepeatedPictureSizeTest, PicturesPastTheLimitAreRefusedBeforeTheMainTextIsWritten) {
    // The pictures' hexadecimal alone: twice the bytes a drawing, a line end for each 65 of them.
    const std::uint64_t pictures = kDrawings * (3000 * 2 + 3000 / 65 * 2);
    EXPECT_EQ(runUnder(pictures - 1), kOutputPastSizeLimit);
    ASSERT_NE(lastFailure, nullptr);
    ASSERT_NE(lastFailure->reason, nullptr);
    EXPECT_NE(lastFailure->reason->find(u"the output would be larger than "), std::u16string::npos);
    // Refused before the main text was delivered: not one of its stretches reported its progress.
    for (const auto& call : progressCalls) {
        if (call[0] != kProgressValue) continue;
        EXPECT_EQ(call[1], 0) << "a stretch of the main text was delivered";
    }
    expectNothingLeftBehind();
}

}  // namespace
}  // namespace exporttest
