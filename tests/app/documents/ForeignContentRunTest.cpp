// Files of other kinds under a document's or a workbook's name: each is told what it is, as under its own
// name, and never damaged; a file that is no kind the program knows, and a package without its main
// part, still are.
#include <filesystem>
#include <string>

#include "tests/app/ProgramRunSupport.h"
#include "tests/package/CompoundFileBuilder.h"
#include "tests/package/ZipBuilder.h"
#include "tests/support/FileBytes.h"

namespace {

using apptest::RunResult;
using testsupport::writeBytes;

class ForeignContentRunTest : public apptest::ProgramRunTest {};

// A compound file whose root holds one stream of that name, as old Office files do.
std::string compoundFile(const std::u16string& mainStream) {
    testsupport::CompoundFileBuilder builder;
    const std::int32_t stream = builder.addStream(mainStream, std::string(600, 'w'));
    builder.setChildren(0, {stream});
    builder.layOut();
    return builder.bytes();
}

std::string zipOf(const std::string& path, std::initializer_list<std::pair<std::string, std::string>> members) {
    testsupport::ZipBuilder zip(path);
    for (const auto& [name, bytes] : members) zip.add(name, bytes);
    zip.close();
    return testsupport::readBytes(path);
}

// A binary workbook: its main part named by the package's relationships and typed by its content types.
std::string binaryWorkbook(const std::string& path) {
    return zipOf(path, {{"[Content_Types].xml",
                         "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                         "<Default Extension=\"bin\" ContentType=\"application/vnd.ms-excel.sheet.binary.macroEnabled.main\"/>"
                         "</Types>"},
                        {"_rels/.rels",
                         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                         "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                         "relationships/officeDocument\" Target=\"xl/workbook.bin\"/></Relationships>"},
                        {"xl/workbook.bin", std::string("\x83\x01\x00\x80\x01\x00\x9C\x00", 8)}});
}

// A Word document's parts in one XML file, with what the caller puts before its root.
std::string flatDocument(const std::string& prolog) {
    return "<?xml version=\"1.0\" standalone=\"yes\"?>\n<?mso-application progid=\"Word.Document\"?>\n" + prolog +
           "<pkg:package xmlns:pkg=\"http://schemas.microsoft.com/office/2006/xmlPackage\"><pkg:part "
           "pkg:name=\"/word/document.xml\"><pkg:xmlData><w:document xmlns:w=\"http://schemas.openxmlformats.org/"
           "wordprocessingml/2006/main\"><w:body><w:p><w:r><w:t>Flat</w:t></w:r></w:p></w:body></w:document>"
           "</pkg:xmlData></pkg:part></pkg:package>";
}

std::string utf16WithMark(const std::string& ascii) {
    std::string wide("\xFF\xFE", 2);
    for (const char c : ascii) wide += std::string{c, '\0'};
    return wide;
}

TEST_F(ForeignContentRunTest, AFileOfAnotherKindIsToldWhatItIs) {
    const std::string scratch = temporary.file("scratch.zip");
    struct Case {
        const char* file;
        std::string bytes;
        const char* told;
    };
    const Case cases[] = {
        {"old.docx", compoundFile(u"WordDocument"), "because it is in the old format of Word (.doc)"},
        {"old.xlsx", compoundFile(u"Workbook"), "because it is an Excel 97–2003 workbook (.xls)"},
        {"older.xlsx", compoundFile(u"Book"), "because it is an Excel 97–2003 workbook (.xls)"},
        {"slides.docx", compoundFile(u"PowerPoint Document"), "because it is a PowerPoint 97–2003 presentation"},
        {"letter.docx", "{\\rtf1\\ansi Hello}", "because it is an RTF document"},
        {"notes.docx", "Привет, мир\r\nΓειά σου\n", "because it is a plain text file"},
        {"table.xlsx", "a,b\n1,2\n", "because it is a plain text file"},
        {"wide.docx", std::string("\xFF\xFEh\0i\0", 6), "because it is a plain text file"},
        {"paper.docx", "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n", "because it is a PDF document"},
        {"text.docx", zipOf(scratch, {{"mimetype", "application/vnd.oasis.opendocument.text"}, {"content.xml", "<x/>"}}),
         "because it is an OpenDocument text (.odt)"},
        {"sums.xlsx",
         zipOf(scratch, {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"}, {"content.xml", "<x/>"}}),
         "because it is an OpenDocument spreadsheet (.ods)"},
        {"archive.docx", zipOf(scratch, {{"readme.txt", "hi"}}), "because it is a zip archive that holds no Office"},
        {"binary.xlsx", binaryWorkbook(scratch), "because it is an Excel binary workbook (.xlsb), and"},
        {"binary-named-as-document.docx", binaryWorkbook(scratch), "because it is an Excel binary workbook (.xlsb)"},
        {"flat.docx", flatDocument(""), "because it is a Word XML document saved as one file, and"},
        {"flat-wide.docx", utf16WithMark(flatDocument("")), "because it is a Word XML document saved as one file"},
        {"flat-with-comment.docx", flatDocument("<!-- saved by hand -->"), "because it is a Word XML document saved"},
        // Another root, or the same name outside the package namespace, is XML text like any other.
        {"other-root.docx", "<?xml version=\"1.0\"?><package xmlns=\"urn:other\"/>", "because it is a plain text file"},
        {"unbound.docx", "<pkg:package><pkg:part/></pkg:package>", "because it is a plain text file"},
        // A file of no bytes is empty whatever its name says it is.
        {"empty.xlsx", "", "because it is empty: the file holds no bytes"},
        {"empty.docx", "", "because it is empty: the file holds no bytes"},
        {"empty.xml", "", "because it is empty: the file holds no bytes"},
        {"empty.cwk", "", "because it is empty: the file holds no bytes"},
        // No kind the program knows, or an Office package without its main part: damaged.
        {"noise.docx", std::string("\x01\x02\x00\x9F\xFF", 5), "because it is damaged: its package is incomplete"},
        {"latin.docx", "caf\xE9 au lait\n", "because it is damaged: its package is incomplete"},
        {"overlong.docx", "slash \xE0\x80\xAF\n", "because it is damaged: its package is incomplete"},
        {"zipish.docx", "PK but no zip at all", "because it is damaged: its package is incomplete"},
        {"compound.docx", compoundFile(u"Contents"), "because it is damaged: its package is incomplete"},
        {"hollow.docx", zipOf(scratch, {{"[Content_Types].xml", "<Types/>"}, {"readme.txt", "hi"}}),
         "because it is damaged: its package holds no main document"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(writeBytes(temporary.file(c.file), c.bytes));
        const RunResult result = run({c.file});
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.errors.find(c.told), std::string::npos) << result.errors;
        const std::string stem = std::filesystem::path(c.file).stem().string();
        EXPECT_FALSE(std::filesystem::exists(temporary.file(stem + ".rtf")));
        EXPECT_FALSE(std::filesystem::exists(temporary.file(stem + ".csv")));
    }
}

}  // namespace
