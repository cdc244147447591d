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

}  // namespace
