// Sections that all name one header part share its story: a document whose sections name one header
// converts to the same RTF as one whose sections each name a copy of it, a section's header in its place
// and of its own kind.
#include <string>

#include "tests/app/ProgramRunSupport.h"
#include "tests/app/documents/AuthoredDocuments.h"
#include "tests/support/FileBytes.h"
#include "tests/support/RtfWithoutTimes.h"
#include "tests/support/TextOccurrences.h"

namespace {

using apptest::RunResult;

constexpr int kSections = 4;

// kSections sections, each naming a default header; the second names one for its first page too. With
// shared, every reference names header1.xml; otherwise each names a part of its own with the same text.
bool writeSections(const std::string& path, bool shared) {
    using namespace apptest::authored;
    std::string body;
    std::string rels;
    std::map<std::string, std::string> parts;
    int copies = 0;
    const auto reference = [&](const char* kind) {
        const std::string number = std::to_string(shared ? 1 : ++copies);
        const std::string id = "rIdH" + number;
        if (rels.find("\"" + id + "\"") == std::string::npos) {
            rels += relationship(id, "header", "header" + number + ".xml");
            parts["word/header" + number + ".xml"] = part("hdr", paragraph("Shared heading"));
        }
        return std::string("<w:headerReference w:type=\"") + kind + "\" r:id=\"" + id + "\"/>";
    };
    for (int section = 1; section <= kSections; ++section) {
        std::string properties = reference("default");
        if (section == 2) properties += reference("first") + "<w:titlePg/>";
        const std::string text = "<w:r><w:t>Section " + std::to_string(section) + "</w:t></w:r>";
        if (section < kSections) {
            body += "<w:p><w:pPr><w:sectPr>" + properties + "</w:sectPr></w:pPr>" + text + "</w:p>";
        } else {
            body += "<w:p>" + text + "</w:p><w:sectPr>" + properties + "</w:sectPr>";
        }
    }
    return writeDocx(path, body, rels, parts);
}

class SharedHeaderRunTest : public apptest::ProgramRunTest {};

TEST_F(SharedHeaderRunTest, SectionsNamingOneHeaderPartConvertAsSectionsNamingCopiesOfIt) {
    ASSERT_TRUE(writeSections(temporary.file("shared.docx"), true));
    ASSERT_TRUE(writeSections(temporary.file("apart.docx"), false));
    const RunResult result = run({"shared.docx", "apart.docx"});
    ASSERT_EQ(result.status, 0) << result.output << result.errors;
    const std::string shared = testsupport::rtfWithoutTimes(testsupport::readBytes(temporary.file("shared.rtf")));
    const std::string apart = testsupport::rtfWithoutTimes(testsupport::readBytes(temporary.file("apart.rtf")));
    EXPECT_EQ(shared, apart);
    // Each section's default header, and the second section's first-page header, which the sections after
    // it inherit.
    constexpr std::size_t kFirstPageHeaders = kSections - 1;
    EXPECT_EQ(testsupport::occurrences(shared, "{\\header "), static_cast<std::size_t>(kSections)) << shared;
    EXPECT_EQ(testsupport::occurrences(shared, "{\\headerf "), kFirstPageHeaders) << shared;
    EXPECT_EQ(testsupport::occurrences(shared, "Shared heading"), kSections + kFirstPageHeaders) << shared;
}

}  // namespace
