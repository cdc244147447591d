// Packages that real writers produce beyond the plainest zip, converted through the program: a header
// stored under its percent-encoded name, a package whose every entry carries zip64 fields, and a package
// behind a self-extracting program's stub, each read as the plain package it stands for.
#include <string>
#include <vector>

#include "tests/app/ProgramRunSupport.h"
#include "tests/app/documents/AuthoredDocuments.h"
#include "tests/package/ZipBuilder.h"
#include "tests/support/FileBytes.h"

namespace {

namespace authored = apptest::authored;
using testsupport::ZipEntryFields;

// A document with a header, its parts named as the caller stores them and its relationship to the header
// written as the caller writes it.
std::vector<ZipEntryFields> documentWithHeader(const std::string& storedHeader, const std::string& headerTarget,
                                               bool zip64) {
    std::vector<ZipEntryFields> entries = {
        testsupport::deflatedEntry("_rels/.rels",
                                   authored::relationships(authored::relationship("rId1", "officeDocument",
                                                                                  "word/document.xml"))),
        testsupport::deflatedEntry(
            "word/document.xml",
            authored::part("document", "<w:body><w:p><w:r><w:t>Body text</w:t></w:r></w:p><w:sectPr>"
                                       "<w:headerReference w:type=\"default\" r:id=\"rId1\"/></w:sectPr></w:body>")),
        testsupport::deflatedEntry("word/_rels/document.xml.rels",
                                   authored::relationships(authored::relationship("rId1", "header", headerTarget))),
        testsupport::deflatedEntry(storedHeader,
                                   authored::part("hdr", "<w:p><w:r><w:t>Header text</w:t></w:r></w:p>")),
    };
    for (ZipEntryFields& entry : entries) entry.zip64InLocalHeader = entry.zip64InDirectory = zip64;
    return entries;
}

class ZipVariantRunTest : public apptest::ProgramRunTest {};

TEST_F(ZipVariantRunTest, EscapedNamesAndZip64FieldsConvertAsThePlainPackage) {
    // A stub as `cat stub a.docx > b.docx` leaves it: not a zip signature at the start of the file.
    const std::string stub = "#!/bin/sh\nexec unpack \"$0\"\n" + std::string(5000, '\x90');
    const struct {
        const char* file;
        std::vector<ZipEntryFields> entries;
        testsupport::ZipArchiveFields archive;
    } cases[] = {
        {"escaped.docx", documentWithHeader("word/header%201.xml", "header%201.xml", false), {}},
        {"escaped-target-only.docx", documentWithHeader("word/header 1.xml", "header%201.xml", false), {}},
        {"zip64.docx", documentWithHeader("word/header1.xml", "header1.xml", true), {"", false, true}},
        {"stub.docx", documentWithHeader("word/header1.xml", "header1.xml", false), {stub, false, false}},
        {"stub-offsets-adjusted.docx", documentWithHeader("word/header1.xml", "header1.xml", false), {stub, true, false}},
        {"stub-zip64.docx", documentWithHeader("word/header1.xml", "header1.xml", true), {stub, true, true}},
    };
    convertDocumentsTo("RTF");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(testsupport::writeBytes(temporary.file(c.file), testsupport::zipBytes(c.entries, c.archive)));
        const apptest::RunResult result = run({c.file});
        ASSERT_EQ(result.status, 0) << result.errors;
        const std::string stem = std::string(c.file).substr(0, std::string(c.file).size() - 5);
        const std::string rtf = testsupport::readBytes(temporary.file(stem + ".rtf"));
        EXPECT_NE(rtf.find("Body text"), std::string::npos);
        EXPECT_NE(rtf.find("{\\header"), std::string::npos);
        EXPECT_NE(rtf.find("Header text"), std::string::npos);
    }
}

// A part stored under a name another entry holds too is read from its first entry and warned of once, by
// the name the first entry gives it: the second copy, however it spells the name, never replaces it.
TEST_F(ZipVariantRunTest, APartStoredTwiceIsReadFromItsFirstCopyAndWarnedOfOnce) {
    using testsupport::deflatedEntry;
    const auto withSecondCopy = [](std::vector<ZipEntryFields> entries, const std::string& stored,
                                   const std::string& bytes, int copies = 1) {
        for (int copy = 0; copy < copies; ++copy) entries.push_back(deflatedEntry(stored, bytes));
        return entries;
    };
    const std::string secondHeader = authored::part("hdr", "<w:p><w:r><w:t>Second copy</w:t></w:r></w:p>");
    const std::string secondBody = authored::part("document", "<w:body><w:p><w:r><w:t>Second copy</w:t></w:r></w:p></w:body>");
    const std::string kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const std::vector<ZipEntryFields> workbook = {
        deflatedEntry("_rels/.rels", authored::relationships(authored::relationship("rId1", "officeDocument", "xl/workbook.xml"))),
        deflatedEntry("xl/workbook.xml", "<workbook xmlns=\"" + kMain + "\" xmlns:r=\"http://schemas.openxmlformats.org/"
                                         "officeDocument/2006/relationships\"><sheets><sheet name=\"S\" sheetId=\"1\" "
                                         "r:id=\"rId1\"/></sheets></workbook>"),
        deflatedEntry("xl/_rels/workbook.xml.rels",
                      authored::relationships(authored::relationship("rId1", "worksheet", "worksheets/sheet1.xml"))),
        deflatedEntry("xl/worksheets/sheet1.xml", "<worksheet xmlns=\"" + kMain + "\"><sheetData><row r=\"1\"><c r=\"A1\" "
                                                  "t=\"inlineStr\"><is><t>Body text</t></is></c></row></sheetData></worksheet>"),
    };
    const std::string secondSheet = "<worksheet xmlns=\"" + kMain + "\"><sheetData><row r=\"1\"><c r=\"A1\" "
                                    "t=\"inlineStr\"><is><t>Second copy</t></is></c></row></sheetData></worksheet>";
    const struct {
        const char* file;
        std::vector<ZipEntryFields> entries;
        const char* part;  // as the warning names it
    } cases[] = {
        {"main-twice.docx", withSecondCopy(documentWithHeader("word/header1.xml", "header1.xml", false), "word/document.xml",
                                           secondBody), "word/document.xml"},
        {"header-in-capitals.docx", withSecondCopy(documentWithHeader("word/header1.xml", "header1.xml", false),
                                                   "WORD/Header1.XML", secondHeader), "word/header1.xml"},
        {"header-escaped.docx", withSecondCopy(documentWithHeader("word/header 1.xml", "header%201.xml", false),
                                               "word/header%201.xml", secondHeader), "word/header 1.xml"},
        {"header-thrice.docx", withSecondCopy(documentWithHeader("word/header1.xml", "header1.xml", false),
                                              "word/header1.xml", secondHeader, 2), "word/header1.xml"},
        {"sheet-twice.xlsx", withSecondCopy(workbook, "xl/worksheets/sheet1.xml", secondSheet),
         "xl/worksheets/sheet1.xml"},
    };
    convertDocumentsTo("RTF");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(testsupport::writeBytes(temporary.file(c.file), testsupport::zipBytes(c.entries)));
        const apptest::RunResult result = run({c.file});
        ASSERT_EQ(result.status, 0) << result.errors;
        const std::string warning = std::string("the part '") + c.part + "' is stored twice in its package; its first "
                                    "copy was read";
        const std::size_t first = result.errors.find(warning);
        EXPECT_NE(first, std::string::npos) << result.errors;
        EXPECT_EQ(result.errors.find(warning, first + 1), std::string::npos) << "told once";
        const std::string stem = std::string(c.file).substr(0, std::string(c.file).find('.'));
        const std::string extension = std::string(c.file).ends_with(".xlsx") ? ".csv" : ".rtf";
        const std::string converted = testsupport::readBytes(temporary.file(stem + extension));
        EXPECT_NE(converted.find("Body text"), std::string::npos) << converted;
        EXPECT_EQ(converted.find("Second copy"), std::string::npos) << converted;
    }
}

// A zip holds names of up to 65,535 bytes, and the packaging rules set no shorter limit: a part under
// such a name is read as any other, and a message about it names it whole, so that two long names that
// differ only at their end are never told as one.
TEST_F(ZipVariantRunTest, PartsUnderLongNamesAreReadAndToldByTheirWholeName) {
    using testsupport::deflatedEntry;
    const auto withStyles = [](std::vector<ZipEntryFields> entries, const std::string& stored) {
        entries[2] = deflatedEntry("word/_rels/document.xml.rels",
                                   authored::relationships(authored::relationship("rId1", "header", "header1.xml") +
                                                           authored::relationship("rId2", "styles", stored.substr(5))));
        entries.push_back(deflatedEntry(stored, "<w:styles xmlns:w=\"cut short"));
        return entries;
    };
    convertDocumentsTo("RTF");
    for (const std::size_t length : {255u, 2'050u, 65'000u}) {
        SCOPED_TRACE(length);
        // Each name ends in a mark of its own past any length a message could once hold.
        const std::string header = "word/" + std::string(length - 11, 'h') + "-H.xml";
        const std::string styles = "word/" + std::string(length - 11, 's') + "-S.xml";
        std::vector<ZipEntryFields> damagedHeader = documentWithHeader(header, header.substr(5), false);
        damagedHeader[3] = deflatedEntry(header, "<w:hdr xmlns:w=\"cut short");
        const struct {
            const char* file;
            std::vector<ZipEntryFields> entries;
            int status;
            std::string told;  // in the program's standard error
        } cases[] = {
            {"read.docx", documentWithHeader(header, header.substr(5), false), 0, ""},
            {"header-damaged.docx", damagedHeader, 1, "the part '" + header + "' of the document is not well-formed XML"},
            {"styles-damaged.docx", withStyles(documentWithHeader("word/header1.xml", "header1.xml", false), styles), 0,
             "the part '" + styles + "' of its package is damaged and was left out with the formatting it holds"},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.file);
            ASSERT_TRUE(testsupport::writeBytes(temporary.file(c.file), testsupport::zipBytes(c.entries)));
            const apptest::RunResult result = run({c.file});
            ASSERT_EQ(result.status, c.status) << result.errors.substr(0, 500);
            EXPECT_NE(result.errors.find(c.told), std::string::npos) << result.errors.substr(0, 500);
            if (c.status != 0) continue;
            const std::string stem = std::string(c.file).substr(0, std::string(c.file).find('.'));
            const std::string rtf = testsupport::readBytes(temporary.file(stem + ".rtf"));
            EXPECT_NE(rtf.find("Header text"), std::string::npos);
        }
    }
}

}  // namespace
