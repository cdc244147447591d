// Graphics written in place for a writer that does not place graphic stories itself: a document whose
// importer anchors three graphics in its text goes through the import engine into the storage and
// through the export engine to the RTF and plain-text writers. The first graphic's story keeps a
// picture of the whole graphic, the second only text, the third is not stored at all.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/ProgramPreferences.h"
#include "engine/export/CExportEngine.h"
#include "engine/export/output/OutputFolders.h"
#include "export/CCSVExporter.h"
#include "export/CTEXTExporter.h"
#include "export/CUnicodeExporter.h"
#include "export/rtf/CRTFExporter.h"
#include "foundation/memory/Memory.h"
#include "model/CPicture.h"
#include "model/story/StoryKinds.h"
#include "tests/engine/ImportEngineTestSupport.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TextOccurrences.h"

namespace {

constexpr std::int16_t kGraphicExportKind = 9;
constexpr std::int16_t kHandlingInPlace = 2;
constexpr std::uint16_t kGraphicStoryBit = 0x100;
// The picture number a graphic story keeps the picture of the whole graphic under: the importer below
// reaches it the only way an importer can, by anchoring that many pictures in the story.
constexpr int kWholeGraphicPicture = 12345;
// 14 points in tenths (\fs28), so the picture's run shows whose records it has.
constexpr std::int16_t kMainTextSize = 140;

void givePicture(CPicture& picture, const std::string& bytes) {
    picture.fType = 9;  // PNG, written as it is
    picture.fRect = {0, 0, 720, 1440};
    picture.fOriginalRect = picture.fRect;
    picture.fPicData = static_cast<std::uint8_t*>(allocMemory(static_cast<std::int32_t>(bytes.size())));
    ASSERT_NE(picture.fPicData, nullptr);
    std::memcpy(picture.fPicData, bytes.data(), bytes.size());
    picture.fPicLength = static_cast<std::int32_t>(bytes.size());
}

// The text between the first start marker at or after `from` and the end marker after it.
std::string between(const std::string& output, const std::string& start, const std::string& end, std::size_t& from) {
    const std::size_t begin = output.find(start, from);
    if (begin == std::string::npos) return "(no start marker)";
    const std::size_t finish = output.find(end, begin);
    if (finish == std::string::npos) return "(no end marker)";
    from = finish + end.size();
    return output.substr(begin + start.size(), finish - begin - start.size());
}

class GraphicInPlaceTest : public enginetest::ImportEngineTest {
protected:
    GraphicInPlaceTest() {
        savedHandling = gPreferences.storyOptions[kGraphicExportKind];
        gPreferences.storyOptions[kGraphicExportKind] = kHandlingInPlace;
        givePicture(ordinary, "\x0A");
        givePicture(whole, std::string("\xC0\xDE\x12\x34\x50", 5));
        rtfWithoutGraphics = exporterDescriptors[exporter::kRTF];
        rtfWithoutGraphics.storyMask &= static_cast<std::uint16_t>(~kGraphicStoryBit);
        writers[exporter::kCSV] = {makeCSVExporter, nullptr, &exporterDescriptors[exporter::kCSV]};
        writers[exporter::kRTF] = {makeRTFExporter, nullptr, &rtfWithoutGraphics};
        writers[exporter::kText] = {makeTEXTExporter, nullptr, &exporterDescriptors[exporter::kText]};
        writers[exporter::kUnicode] = {makeUnicodeExporter, nullptr, &exporterDescriptors[exporter::kUnicode]};
        scriptImporter();
    }
    ~GraphicInPlaceTest() override { gPreferences.storyOptions[kGraphicExportKind] = savedHandling; }

    // Main text "a", graphic, "b", graphic, "c", graphic, "d"; graphic story 0 of kWholeGraphicPicture
    // picture anchors, the last one the whole graphic's picture; graphic story 1 of words.
    void scriptImporter() {
        auto& hooks = enginetest::importerHooks();
        hooks[importBeginCode(storykind::kGraphic)].push_back([this](XParamBlock& block) {
            if (graphicsBegun == 2) return;  // the request's own code: no more graphic stories
            block.storyMark = graphicsBegun++;
            if (namedGraphics) std::snprintf(block.storyName, sizeof block.storyName, "_x0000_s%d", 1025 + graphicsBegun);
            block.selector = request::kAnswerYes;
            chunksSent = 0;
        });
        hooks[request::kSelText].push_back([this](XParamBlock& block) {
            std::u16string text;
            if (block.storyNumber == storykind::kMain && chunksSent == 0) {
                text = u"a\u0011b\u0011c\u0011d";
                block.form.txtSize = kMainTextSize;
            } else if (block.storyNumber == storykind::kGraphic && graphicsBegun == 1 &&
                       chunksSent < kWholeGraphicPicture) {
                text = u"\u0001";
                block.form.picData = chunksSent + 1 == kWholeGraphicPicture ? &whole : &ordinary;
            } else if (block.storyNumber == storykind::kGraphic && graphicsBegun == 2 && chunksSent == 0) {
                text = u"Boxed words";
            }
            ++chunksSent;
            std::copy(text.begin(), text.end(), block.textBuffer);
            block.textLength = static_cast<std::int32_t>(text.size());
            block.selector = text.empty() ? request::kAnswerYes : 0;
        });
    }

    // Exports the stored document with the writer; answers the output file's bytes.
    std::string exportWith(std::int32_t writer) {
        FileSpec output = input;
        const ExportEngineSetup setup{nullptr, nullptr, &storageSpec, &output, task.get(), 0, writer, 1, 0,
                                      1,       1,       0,            0,       nullptr,    nullptr, nullptr, nullptr};
        CExportEngine engine(setup, writers.data(), besideOriginalFolders());
        try {
            FileSpec* files = engine.run(static_cast<FamilyPreferences*>(nullptr));
            freeMemory(files);
        } catch (const CFail& failure) {
            ADD_FAILURE() << "export failed with " << failure.error << " at " << failure.fileName << ":" << failure.line;
            return {};
        }
        return testsupport::readBytes(folder.file(pstringToUtf8(output.name)));
    }

    std::int16_t savedHandling = 0;
    CPicture ordinary;
    CPicture whole;
    TranslatorDescriptor rtfWithoutGraphics{};
    std::array<TranslatorEntry, exporter::kCount + 1> writers{};
    int graphicsBegun = 0;
    int chunksSent = 0;
    bool namedGraphics = false;  // the graphic stories carry their shapes' names, as a document's do
};

TEST_F(GraphicInPlaceTest, GraphicComesAsItsPictureOrItsTextBetweenMarkers) {
    makeInput();
    ASSERT_EQ(runEngine(), 0);

    const std::string rtf = exportWith(exporter::kRTF);
    std::size_t from = 0;
    const std::string picture = between(rtf, "--- graphic start ---", "--- graphic end ---", from);
    // The whole graphic's picture alone, none of the pictures of the story's text, under the records of
    // the text around the anchor.
    EXPECT_EQ(testsupport::occurrences(picture, "{\\pict"), 1u) << picture;
    EXPECT_NE(picture.find("c0de123450"), std::string::npos) << picture;
    EXPECT_NE(picture.find("\\fs28"), std::string::npos) << picture;
    const std::string words = between(rtf, "--- graphic start ---", "--- graphic end ---", from);
    EXPECT_NE(words.find("Boxed words"), std::string::npos) << words;
    EXPECT_EQ(words.find("\\pict"), std::string::npos) << words;
    // The third graphic has no story: nothing at all comes between "c" and "d".
    EXPECT_EQ(rtf.find("graphic start", from), std::string::npos);
    EXPECT_NE(rtf.find("cd", from), std::string::npos) << rtf.substr(from);

    const std::string text = exportWith(exporter::kText);
    EXPECT_EQ(text, "a\r\n\r\n--- graphic start ---\r\n--- graphic end ---\r\n\r\nb\r\n\r\n--- graphic start ---\r\n"
                    "Boxed words--- graphic end ---\r\n\r\ncd\r\n");
}

// Graphics listed after the main text: each stored graphic's text follows the text once, and a graphic
// without a story adds nothing. The graphic stories are stored unnumbered, found by their shapes' names
// or, without names, by their marks.
TEST_F(GraphicInPlaceTest, ListedGraphicsFollowTheMainText) {
    constexpr std::int16_t kHandlingListed = 3;
    gPreferences.storyOptions[kGraphicExportKind] = kHandlingListed;
    for (const bool named : {false, true}) {
        SCOPED_TRACE(named ? "named" : "marked");
        namedGraphics = named;
        graphicsBegun = 0;
        chunksSent = 0;
        makeInput();
        ASSERT_EQ(runEngine(), 0);
        const std::string text = exportWith(exporter::kText);
        EXPECT_EQ(testsupport::occurrences(text, "Boxed words"), 1u) << text;
        EXPECT_LT(text.find("d"), text.find("Boxed words")) << text;
    }
}

}  // namespace
