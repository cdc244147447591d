// The font, colour and revision tables of the document head.
#include <gtest/gtest.h>

#include <string>

#include "export/rtf/fields/RTFRevisionWriter.h"
#include "foundation/CFail.h"
#include "model/params/ParamBlockTables.h"
#include "model/records/character/XForm.h"
#include "model/tables/CAuthorArray.h"
#include "model/tables/CColorArray.h"
#include "model/tables/CFontArray.h"
#include "tests/export/rtf/RTFCaptureEmitter.h"

namespace rtftest {
namespace {

class RTFHeadTablesTest : public ::testing::Test, protected CaptureFixture {
protected:
    std::string tables() {
        emitter->writeFontTable();
        emitter->writeColorTable();
        emitter->writeRevisionTable();
        return emitter->take();
    }
};

TEST_F(RTFHeadTablesTest, TablesListTheirEntriesInTableOrder) {
    XFont* arial = block.fonts->get(2);
    arial->fontFamily = 2;
    arial->fontCharset = 204;
    block.fonts->get(1)->fontFamily = 1;
    const RGBColor odd{65535, 32768, 257 * 9};
    addColor(&odd, &block);
    addAuthor("Bo", &block);
    EXPECT_EQ(tables(),
              "{\\fonttbl{\\f0\\froman\\fcharset0 Times;}{\\f1\\fswiss\\fcharset204 Arial;}}\r\n"
              "{\\colortbl;\\red0\\green0\\blue0;\\red255\\green255\\blue255;\\red255\\green0\\blue0;"
              "\\red255\\green127\\blue9;}\r\n"
              "{\\*\\revtbl {Unknown;}{Ann;}{Bo;}}\r\n");
}

TEST_F(RTFHeadTablesTest, NamesAreEscapedAndOddRecordsStillReadBack) {
    XFont* times = block.fonts->get(1);
    std::snprintf(times->fontPCName, sizeof times->fontPCName, "%s", "Od{d}\\ Caf\xC3\xA9");
    times->fontFamily = 42;        // outside the family table: "nil"
    times->fontRTFNumber = 1;      // two fonts of one number keep it
    addAuthor("J\xC3\xBCrgen {QA}", &block);
    const std::string head = tables();
    EXPECT_NE(head.find("{\\f1\\fnil\\fcharset0 Od\\{d\\}\\\\ Caf\\u233?;}{\\f1\\fnil"), std::string::npos) << head;
    EXPECT_NE(head.find("{Ann;}{J\\u252?rgen \\{QA\\};}}"), std::string::npos) << head;
}

// A slot of the colour table that holds no colour keeps its place, so every colour after it keeps the
// number the body gives it; left out, the text after it took the next colour. It is written with channels:
// LibreOffice passes over an empty entry after the first.
TEST_F(RTFHeadTablesTest, AnEmptyColourSlotKeepsTheNumbersOfTheColoursAfterIt) {
    block.colors->appendOwnedBlock(nullptr);
    const RGBColor blue{0, 0, 65535};
    addColor(&blue, &block);
    ASSERT_EQ(block.colors->getCount(), 5);
    emitter->writeColorTable();
    EXPECT_EQ(emitter->take(),
              "{\\colortbl;\\red0\\green0\\blue0;\\red255\\green255\\blue255;\\red255\\green0\\blue0;"
              "\\red0\\green0\\blue0;\\red0\\green0\\blue255;}\r\n");
    emitter->writeColorWord("\\cf", blue);
    EXPECT_EQ(emitter->take(), "\\cf5");
}

// RTF numbers colours in 16 bits. The 32,767th is written under its number; one past it fails the file
// with a reason naming the limit, where it was left out: text in another colour than its own.
TEST_F(RTFHeadTablesTest, TheLastColourNumberIsWrittenAndTheNextRefusedWithTheLimit) {
    const auto colorOfNumber = [](std::int32_t number) { return RGBColor{static_cast<std::uint16_t>(number), 7, 7}; };
    for (std::int32_t number = 4; number <= 32768; ++number) {
        const RGBColor color = colorOfNumber(number);
        addColor(&color, &block);
        ASSERT_EQ(block.colors->getCount(), number);
    }
    emitter->writeColorWord("\\cf", colorOfNumber(32767));
    EXPECT_EQ(emitter->take(), "\\cf32767");
    try {
        emitter->writeColorWord("\\cf", colorOfNumber(32768));
        ADD_FAILURE() << "colour 32,768 was written";
    } catch (const CFail& failure) {
        ASSERT_NE(failure.reason, nullptr);
        EXPECT_EQ(*failure.reason, u"the document uses more than 32,767 colours, the most an RTF file can number");
    }
}

// Authors are counted in 32 bits: the revision table numbers each by its place, past 32,767 too, and a
// revision mark or comment of the 40,000th author names that author, not another and not no one.
TEST_F(RTFHeadTablesTest, AuthorsPast32767KeepTheirPlaceInTheTableOnTheirMarksAndComments) {
    constexpr std::int32_t kLast = 40000;
    for (std::int32_t number = 2; number <= kLast; ++number) addAuthor(("A" + std::to_string(number)).c_str(), &block);
    ASSERT_EQ(block.authors->getCount(), kLast);
    block.authors->setInitials(kLast, "Z");

    emitter->writeRevisionTable();
    const std::string table = emitter->take();
    EXPECT_TRUE(table.starts_with("{\\*\\revtbl {Unknown;}{Ann;}{A2;}")) << table.substr(0, 60);
    EXPECT_NE(table.find("{A32767;}{A32768;}{A32769;}"), std::string::npos);
    EXPECT_TRUE(table.ends_with("{A39999;}{A40000;}}\r\n"));

    writeRTFRevision(*emitter, RevisionMark{0, 2, kLast, 0});
    EXPECT_EQ(emitter->take(), "\\revised\\revauth40000");
    XForm comment{};
    comment.revision.author = kLast;
    emitter->writeCommentIdentity(comment);
    EXPECT_EQ(emitter->take(), "{\\*\\atnid Z}{\\*\\atnauthor A40000}");
}

TEST(RTFHeadTablesEmptyTest, ADocumentWithoutFontsColoursOrAuthorsHasNoTables) {
    TemporaryFilesScope temporaryFiles;
    XParamBlock block{};
    initXParamBlock(nullptr, &block);
    StillPlacer placer;
    {
        CaptureEmitter emitter(&block, &placer);
        emitter.writeFontTable();
        emitter.writeColorTable();
        emitter.writeRevisionTable();
        EXPECT_EQ(emitter.take(), "");
    }
    disposeXParamBlock(&block);
}

}  // namespace
}  // namespace rtftest
