// One XML text gets one answer in every importer: a Word 2003 document, the main part of a .docx and a
// worksheet part, each in UTF-8 or UTF-16 either way round, with a byte-order mark or without one (as some
// editors save UTF-16), are read alike, their text whole. The texts have no XML declaration, so that only
// the first bytes tell the encoding.
#include <map>
#include <string>

#include "tests/import/wordml/WordMLImportSupport.h"
#include "tests/support/XmlTextBytes.h"

namespace {

// The accented letter is what makes the test tell: it takes two bytes in UTF-8 but one unit in
// UTF-16, so a text read in the wrong encoding cannot come out right by chance, as plain ASCII
// might.
const std::string kCafe = "Caf\xC3\xA9";
const std::string kSpreadsheet = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const std::string kRelationships = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

enum class Encoding { utf8, utf16LittleEndian, utf16BigEndian };

struct TextEncoding {
    const char* title;
    Encoding encoding;
    bool mark;
};

// Turns UTF-8 text into the bytes of the wanted encoding. The mark is put in front as raw bytes
// after the conversion. A text opening with '<' thus begins FF FE 3C 00 in little-endian order
// with its mark, and 00 3C in big-endian order without one.
std::string encoded(const std::string& utf8, const TextEncoding& as) {
    switch (as.encoding) {
    case Encoding::utf8:
        return (as.mark ? "\xEF\xBB\xBF" : "") + utf8;
    case Encoding::utf16LittleEndian:
        return (as.mark ? std::string("\xFF\xFE") : "") + testsupport::utf16Bytes(utf8, true);
    case Encoding::utf16BigEndian:
        return (as.mark ? std::string("\xFE\xFF") : "") + testsupport::utf16Bytes(utf8, false);
    }
    // Reached only by a value outside the enumeration; it gives the function a result on every
    // path.
    return utf8;
}

class XmlTextEncodingImportTest : public wordmltest::WordMLImportTest {
public:
    std::int16_t importWord2003(const TextEncoding& as) {
        return import(encoded("<w:wordDocument xmlns:w=\"http://schemas.microsoft.com/office/word/2003/wordml\">"
                              "<w:body><w:p><w:r><w:t>" + kCafe + "</w:t></w:r></w:p></w:body></w:wordDocument>",
                              as));
    }
    // The main part is the only part listed here, and it is the one whose encoding varies.
    std::int16_t importDocx(const TextEncoding& as) {
        return importPackage({{"word/document.xml",
                               encoded("<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/"
                                       "main\"><w:body><w:p><w:r><w:t>" + kCafe + "</w:t></w:r></w:p></w:body>"
                                       "</w:document>",
                                       as)}});
    }
    // The importer has to go from the workbook through the relationship rId1 to the sheet.
    // Workbook and relationships stay in UTF-8, so that the sheet's encoding is the only thing
    // that varies. The text is an inline string, held in the sheet itself, so no shared-strings
    // part is needed.
    std::int16_t importWorksheet(const TextEncoding& as) {
        return importPackage(
            {{"xl/workbook.xml", "<workbook xmlns=\"" + kSpreadsheet + "\" xmlns:r=\"" + kRelationships +
                                     "\"><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
             {"xl/_rels/workbook.xml.rels",
              "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
              "Id=\"rId1\" Type=\"" + kRelationships + "/worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
             {"xl/worksheets/sheet1.xml",
              encoded("<worksheet xmlns=\"" + kSpreadsheet + "\"><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\">"
                      "<is><t>" + kCafe + "</t></is></c></row></sheetData></worksheet>",
                      as)}},
            "Book.xlsx");
    }
};

TEST_F(XmlTextEncodingImportTest, EveryImporterReadsEveryEncodingWithOrWithoutItsMark) {
    const TextEncoding encodings[] = {
        {"UTF-8", Encoding::utf8, false},
        {"UTF-8 with its mark", Encoding::utf8, true},
        {"UTF-16LE", Encoding::utf16LittleEndian, false},
        {"UTF-16LE with its mark", Encoding::utf16LittleEndian, true},
        {"UTF-16BE", Encoding::utf16BigEndian, false},
        {"UTF-16BE with its mark", Encoding::utf16BigEndian, true},
    };
    const std::u16string cafe = u"Caf\u00E9";
    // Each importer is a member function of the fixture, kept as a pointer so that one loop can
    // run them all; calling it needs the object, hence this->* below. The whole main story is
    // compared, closing paragraph marks included, so text cut short or added at the end fails too.
    const struct {
        const char* title;
        std::int16_t (XmlTextEncodingImportTest::*import)(const TextEncoding&);
        std::u16string text;  // the main story's
    } importers[] = {
        {"a Word 2003 document", &XmlTextEncodingImportTest::importWord2003, cafe + u"\r\r"},
        {"a .docx main part", &XmlTextEncodingImportTest::importDocx, cafe + u"\r\r"},
        {"a worksheet part", &XmlTextEncodingImportTest::importWorksheet, cafe + u"\r\r"},
    };
    // Three importers by six encodings make eighteen imports within one test. Each story is read
    // straight after its own import, before the next one runs.
    for (const auto& importer : importers) {
        for (const TextEncoding& as : encodings) {
            SCOPED_TRACE(std::string(importer.title) + " in " + as.title);
            // A failed import ends the whole test, so later combinations are not tried. The reason
            // is printed only when a failure was recorded and carries one, as either pointer may
            // be null.
            ASSERT_EQ((this->*importer.import)(as), 0)
                << (lastFailure != nullptr && lastFailure->reason != nullptr ? utf16ToUtf8String(*lastFailure->reason) : "");
            const auto stored = story();
            ASSERT_NE(stored, nullptr);
            EXPECT_EQ(stored->textString(), importer.text);
        }
    }
}

}  // namespace
