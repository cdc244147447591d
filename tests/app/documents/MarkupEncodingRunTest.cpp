// Documents through the program in encodings whose markup is not in their bytes, and with attribute
// defaults past the limit: each fails with a reason that names the encoding (and the part), or the defaults,
// whatever it holds; the same documents in ASCII-keeping encodings convert.
#include <string>
#include <vector>

#include "tests/app/ProgramRunSupport.h"
#include "tests/app/documents/AuthoredDocuments.h"
#include "tests/support/EncodedText.h"
#include "tests/support/FileBytes.h"

namespace {

using apptest::RunResult;
using testsupport::declaredThenEncoded;
using testsupport::readBytes;
using testsupport::writeBytes;

const std::string kWord2003Namespace = "http://schemas.microsoft.com/office/word/2003/wordml";

std::string word2003Body(const std::string& text) {
    return "<w:wordDocument xmlns:w=\"" + kWord2003Namespace + "\"><w:body><w:p><w:r><w:t>" + text +
           "</w:t></w:r></w:p></w:body></w:wordDocument>";
}

// A .docx main part's root element, without the part's declaration.
std::string documentRoot(const std::string& text) {
    const std::string part =
        apptest::authored::part("document", "<w:body><w:p><w:r><w:t>" + text + "</w:t></w:r></w:p></w:body>");
    return part.substr(part.find("?>") + 2);
}

std::string attributeDefaults(int count) {
    std::string defaults;
    for (int index = 0; index < count; ++index) defaults += " d" + std::to_string(index) + " CDATA \"v\"";
    return "<!DOCTYPE w:wordDocument [<!ATTLIST w:p" + defaults + ">]>\n";
}

class MarkupEncodingRunTest : public apptest::ProgramRunTest {};

TEST_F(MarkupEncodingRunTest, ForeignEncodingsAndManyDefaultsFailNamedAndAsciiKeepingOnesConvert) {
    namespace authored = apptest::authored;
    const std::string sheet = authored::worksheet("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>cell</t></is></c></row>");
    const struct {
        const char* file;
        std::string reason;  // empty: converts
    } cases[] = {
        {"utf7.xml", "because it is written in the encoding 'UTF-7', which Vostrandimeko does not read"},
        {"defaults.xml", "because it declares more than 32 attribute defaults in its document type (line 2)"},
        {"ebcdic.docx", "because the part 'word/document.xml' of the document is written in the encoding 'IBM037'"},
        {"utf16.xlsx", "because the part 'xl/worksheets/sheet1.xml' of the document is written in the encoding 'UTF-16LE'"},
        {"ebcdic.xml", "because it is written in the encoding 'IBM037'"},
        {"utf16.xml", "because it is written in the encoding 'UTF-16LE'"},
        {"latin1.xml", ""},
        {"cp1252.docx", ""},
        {"windows1252.xml", ""},
    };
    // ASCII characters are themselves in UTF-7, so its root is in sight and the file is taken as Word 2003.
    ASSERT_TRUE(writeBytes(temporary.file("utf7.xml"), "<?xml version=\"1.0\" encoding=\"UTF-7\"?>" + word2003Body("seven")));
    // A Word 2003 document whose markup is not in its bytes is still told by its root: it fails naming the
    // encoding, not as a format the program does not read.
    ASSERT_TRUE(writeBytes(temporary.file("ebcdic.xml"), declaredThenEncoded("IBM037", word2003Body("e"))));
    ASSERT_TRUE(writeBytes(temporary.file("utf16.xml"), declaredThenEncoded("UTF-16LE", word2003Body("u"))));
    ASSERT_TRUE(writeBytes(temporary.file("defaults.xml"), "<?xml version=\"1.0\"?>\n" + attributeDefaults(33) +
                                                               word2003Body("defaulted")));
    ASSERT_TRUE(authored::writePackage(
        temporary.file("ebcdic.docx"),
        {{"_rels/.rels", authored::relationships(authored::relationship("rId1", "officeDocument", "word/document.xml"))},
         {"word/document.xml", declaredThenEncoded("IBM037", documentRoot("e"))}}));
    auto workbook = authored::workbook({{"Data", "worksheet", declaredThenEncoded("UTF-16LE", sheet)}});
    ASSERT_TRUE(authored::writePackage(temporary.file("utf16.xlsx"), workbook));
    ASSERT_TRUE(writeBytes(temporary.file("latin1.xml"), "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" +
                                                             word2003Body("caf\xE9")));
    // Bytes no character of Windows-1252 stands for (0x81) are no fault of a document that holds none.
    ASSERT_TRUE(writeBytes(temporary.file("windows1252.xml"), "<?xml version=\"1.0\" encoding=\"windows-1252\"?>" +
                                                                  word2003Body("\x80 5")));
    ASSERT_TRUE(authored::writePackage(
        temporary.file("cp1252.docx"),
        {{"_rels/.rels", authored::relationships(authored::relationship("rId1", "officeDocument", "word/document.xml"))},
         {"word/document.xml", "<?xml version=\"1.0\" encoding=\"windows-1252\"?>" + documentRoot("\x80 5")}}));
    convertDocumentsTo("Text");
    std::vector<std::string> files;
    for (const auto& c : cases) files.emplace_back(c.file);
    const RunResult result = run(files);
    EXPECT_EQ(result.status, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        if (c.reason.empty()) {
            EXPECT_EQ(result.errors.find(std::string("'") + c.file + "' because"), std::string::npos) << result.errors;
            continue;
        }
        EXPECT_NE(result.errors.find("Could not convert the file '" + std::string(c.file) + "' " + c.reason),
                  std::string::npos)
            << result.errors;
    }
    EXPECT_NE(readBytes(temporary.file("latin1.txt")).find("caf"), std::string::npos);
    EXPECT_NE(readBytes(temporary.file("cp1252.txt")).find(" 5"), std::string::npos);
    EXPECT_NE(readBytes(temporary.file("windows1252.txt")).find(" 5"), std::string::npos);
}

}  // namespace
