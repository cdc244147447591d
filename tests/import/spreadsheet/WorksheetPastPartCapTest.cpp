// A worksheet is read as a stream and keeps to no size of its own: past the size a part read whole may
// have (lowered here so that parts of a few kilobytes pass it), it converts whole, while every other part
// past it is refused as too large; a worksheet the scanner gives up on is read by the parser as a stream
// too, and passes the cap alike. However it is read, a worksheet that claims more than its packed data can
// unpack to is told as damaged.
#include <map>
#include <string>

#include "foundation/encoding/Utf8Codec.h"
#include "package/CUnzipper.h"
#include "package/PartSizeLimits.h"
#include "tests/import/wordml/WordMLImportSupport.h"
#include "tests/package/LoweredPartCap.h"
#include "tests/package/ZipBuilder.h"

namespace {

const std::string kCapMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const std::string kCapRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// A workbook of one worksheet and, when strings is not empty, a shared-string part.
std::map<std::string, std::string> cappedWorkbook(const std::string& sheet, const std::string& strings) {
    std::map<std::string, std::string> parts = {
        {"xl/workbook.xml", "<workbook xmlns=\"" + kCapMain + "\" xmlns:r=\"" + kCapRel +
                                "\"><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"" + kCapRel + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
         "<Relationship Id=\"rId2\" Type=\"" + kCapRel + "/sharedStrings\" Target=\"sharedStrings.xml\"/>"
         "</Relationships>"},
        {"xl/worksheets/sheet1.xml", sheet},
    };
    if (!strings.empty()) parts["xl/sharedStrings.xml"] = strings;
    return parts;
}

// Rows of two number cells, as many as make the sheet at least `bytes`; `text` receives what the sheet
// converts to. A comment before the rows makes the scanner give up on the sheet.
std::string sheetOfRows(std::size_t bytes, bool withComment, std::u16string& text) {
    std::string rows;
    text.clear();
    for (int row = 1; rows.size() < bytes; ++row) {
        const std::string first = std::to_string(row * 7919);
        const std::string second = std::to_string(row * 104729);
        const std::string number = std::to_string(row);
        rows += "<row r=\"" + number + "\"><c r=\"A" + number + "\"><v>" + first + "</v></c><c r=\"B" + number +
                "\"><v>" + second + "</v></c></row>";
        text += utf8ToUtf16String(first + "\t" + second + "\r");
    }
    text += u"\r";
    return "<worksheet xmlns=\"" + kCapMain + "\">" + (withComment ? "<!-- rows -->" : "") + "<sheetData>" + rows +
           "</sheetData></worksheet>";
}

// Shared strings of at least `bytes`, the first "s0".
std::string stringsOf(std::size_t bytes) {
    std::string items;
    for (int index = 0; items.size() < bytes; ++index) items += "<si><t>s" + std::to_string(index) + "</t></si>";
    return "<sst xmlns=\"" + kCapMain + "\">" + items + "</sst>";
}

class WorksheetPastPartCapTest : public wordmltest::WordMLImportTest {};

TEST_F(WorksheetPastPartCapTest, OnlyAWorksheetReadAsAStreamPassesTheCapOfAPartReadWhole) {
    const testsupport::LoweredPartCap cap(1024);
    std::u16string bigText;
    const std::string bigSheet = sheetOfRows(4096, false, bigText);
    std::u16string bigTextForTheParser;
    const std::string bigSheetForTheParser = sheetOfRows(4096, true, bigTextForTheParser);
    const std::string smallSheet =
        "<worksheet xmlns=\"" + kCapMain + "\"><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>"
        "</sheetData></worksheet>";
    const std::string bigStrings = stringsOf(4096);
    const auto tooLarge = [](const std::string& part, const std::string& bytes) {
        return utf8ToUtf16String("it is too large: the part '" + part + "' of its package is " +
                                 byteSizeText(bytes.size()) + " unpacked, more than the 1 KiB a part may have");
    };
    struct Case {
        const char* title;
        std::string sheet;
        std::string strings;
        std::u16string text;  // the sheet's text when it converts
        std::u16string told;  // the failure's reason; empty when the workbook converts
    };
    const Case cases[] = {
        {"a worksheet past the cap", bigSheet, "", bigText, u""},
        {"shared strings past the cap", smallSheet, bigStrings, u"", tooLarge("xl/sharedStrings.xml", bigStrings)},
        {"a worksheet past the cap that the parser reads", bigSheetForTheParser, "", bigTextForTheParser, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const std::int16_t code = importPackage(cappedWorkbook(c.sheet, c.strings), "Book.xlsx");
        if (c.told.empty()) {
            ASSERT_EQ(code, 0);
            EXPECT_EQ(story()->textString(), c.text);
            continue;
        }
        EXPECT_EQ(code, CUnzipper::kRefusedForSize);
        ASSERT_NE(lastFailure, nullptr);
        ASSERT_NE(lastFailure->reason, nullptr);
        EXPECT_EQ(*lastFailure->reason, c.told);
    }
}

// A worksheet whose entry claims more than its packed data can unpack to is refused before any of it is
// unpacked, and told by that limit: a worksheet has no cap of its own to pass, however much it claims.
TEST_F(WorksheetPastPartCapTest, AWorksheetClaimingMoreThanItsDataIsToldAsDamaged) {
    const std::string sheet = "<worksheet xmlns=\"" + kCapMain + "\"><sheetData><row r=\"1\"><c r=\"A1\"><v>7</v></c>"
                              "</row></sheetData></worksheet>";
    const std::string packed = testsupport::deflateRaw(sheet);
    {
        testsupport::ZipBuilder zip(folder.file("Book.xlsx"));
        for (const auto& [path, bytes] : cappedWorkbook(sheet, "")) {
            if (path == "xl/worksheets/sheet1.xml") {
                zip.addRaw(path, Z_DEFLATED, packed, std::uint64_t{5} << 30, testsupport::crcOf(sheet));
            } else {
                zip.add(path, bytes);
            }
        }
        ASSERT_TRUE(zip.close());
    }
    EXPECT_EQ(importWritten("Book.xlsx"), CUnzipper::kRefusedForSize);
    ASSERT_NE(lastFailure, nullptr);
    ASSERT_NE(lastFailure->reason, nullptr);
    EXPECT_EQ(utf16ToUtf8String(*lastFailure->reason),
              "it is damaged: the part 'xl/worksheets/sheet1.xml' of its package claims 5 GiB unpacked from " +
                  byteSizeText(packed.size()) + " packed, more than the " + byteSizeText(packed.size() * 1032) +
                  " (1032 times as much) that packed data can unpack to");
}

}  // namespace
