// The font, colour and revision tables of the document head.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "foundation/CFail.h"
#include "model/params/ParamBlockTables.h"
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

// RTF numbers colours and authors in 16 bits. The 32,767th of either is written under its number; one past
// it fails the file with a reason naming the limit, where it was left out: text in another colour than its
// own, a comment or revision shown as no one's.
struct SixteenBitTableCase {
    const char* title;
    std::function<void(XParamBlock&, std::int32_t)> addNumber;  // the table's entry of that number
    std::function<void(CaptureEmitter&, std::int32_t)> writeNumber;
    std::string writtenAtLimit;  // what writing entry 32,767 ends with
    std::u16string reason;
};

class RTFSixteenBitTablesTest : public RTFHeadTablesTest, public ::testing::WithParamInterface<SixteenBitTableCase> {};

TEST_P(RTFSixteenBitTablesTest, TheLastNumberIsWrittenAndTheNextRefusedWithTheLimit) {
    const SixteenBitTableCase& c = GetParam();
    for (std::int32_t number = 4; number <= 32767; ++number) c.addNumber(block, number);
    c.writeNumber(*emitter, 32767);
    EXPECT_TRUE(emitter->take().ends_with(c.writtenAtLimit));

    c.addNumber(block, 32768);
    try {
        c.writeNumber(*emitter, 32768);
        ADD_FAILURE() << "entry 32,768 was written";
    } catch (const CFail& failure) {
        ASSERT_NE(failure.reason, nullptr);
        EXPECT_EQ(*failure.reason, c.reason);
    }
}

RGBColor colorOfNumber(std::int32_t number) {
    return RGBColor{static_cast<std::uint16_t>(number), 7, 7};
}

std::string authorOfNumber(std::int32_t number) {
    return "A" + std::to_string(number);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, RTFSixteenBitTablesTest,
    ::testing::Values(
        SixteenBitTableCase{"Colours",
                            [](XParamBlock& block, std::int32_t number) {
                                const RGBColor color = colorOfNumber(number);
                                addColor(&color, &block);
                                ASSERT_EQ(block.colors->getCount(), number);
                            },
                            [](CaptureEmitter& out, std::int32_t number) {
                                out.writeColorWord("\\cf", colorOfNumber(number));
                            },
                            "\\cf32767",
                            u"the document uses more than 32,767 colours, the most an RTF file can number"},
        // The capture block's first author is "Ann"; numbers 2 and 3 are taken here too.
        SixteenBitTableCase{"Authors",
                            [](XParamBlock& block, std::int32_t number) {
                                if (number == 4) {
                                    addAuthor(authorOfNumber(2).c_str(), &block);
                                    addAuthor(authorOfNumber(3).c_str(), &block);
                                }
                                addAuthor(authorOfNumber(number).c_str(), &block);
                                ASSERT_EQ(block.authors->getCount(), number);
                            },
                            [](CaptureEmitter& out, std::int32_t) { out.writeRevisionTable(); },
                            "{A32766;}{A32767;}}\r\n",
                            u"the document names more than 32,767 authors of revisions and comments, the most an "
                            u"RTF file can number"}),
    [](const ::testing::TestParamInfo<SixteenBitTableCase>& param) { return std::string(param.param.title); });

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
