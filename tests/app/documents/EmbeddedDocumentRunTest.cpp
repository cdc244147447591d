// Documents embedded in a .docx (w:altChunk) through the program to plain text: an embedded .docx, HTML
// and text are read in their places, each kind told by its part's extension where the content types name
// none; an RTF document and a part the package lacks are left out, the file converting with status 0 and a
// warning naming each of them on the standard error.
#include <string>

#include "tests/app/ProgramRunSupport.h"
#include "tests/app/documents/AuthoredDocuments.h"
#include "tests/app/documents/TextOutputs.h"
#include "tests/support/FileBytes.h"

namespace {

using apptest::authored::paragraph;
using apptest::authored::part;
using apptest::authored::relationship;

class EmbeddedDocumentRunTest : public apptest::ProgramRunTest {};

TEST_F(EmbeddedDocumentRunTest, EmbeddedDocumentsAreReadInTheirPlacesOrWarnedOf) {
    convertDocumentsTo("Text");
    const std::string embedded = temporary.file("embedded.docx");
    ASSERT_TRUE(apptest::authored::writeDocx(embedded, paragraph("Embedded caf\xC3\xA9") + paragraph("second"), ""));
    const std::string body = paragraph("Before") + "<w:altChunk r:id=\"rIdD\"/><w:altChunk r:id=\"rIdH\"/>"
                             "<w:altChunk r:id=\"rIdR\"/><w:altChunk r:id=\"rIdM\"/><w:altChunk r:id=\"rIdT\"/>" +
                             paragraph("After");
    ASSERT_TRUE(apptest::authored::writeDocx(
        temporary.file("host.docx"), body,
        relationship("rIdD", "aFChunk", "embedded.docx") + relationship("rIdH", "aFChunk", "page.html") +
            relationship("rIdR", "aFChunk", "old.rtf") + relationship("rIdM", "aFChunk", "gone.htm") +
            relationship("rIdT", "aFChunk", "notes.txt"),
        {{"word/embedded.docx", testsupport::readBytes(embedded)},
         {"word/page.html", "<html><body><p>From <b>HTML</b></p><script>no()</script></body></html>"},
         {"word/old.rtf", "{\\rtf1 Not read}"},
         {"word/notes.txt", "line one\r\nline two"}}));

    const apptest::RunResult result = run({"host.docx"});
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(apptest::textLines(testsupport::readBytes(temporary.file("host.txt"))),
              (std::vector<std::string>{"Before", "Embedded caf\xE9", "second", "From HTML", "line one", "line two",
                                        "After"}));
    for (const char* warning :
         {"the embedded document 'word/old.rtf' of the main part was left out with its text, since it is of a kind "
          "that is not read (.rtf)",
          "the embedded document 'word/gone.htm' that the main part names is missing from its package"})
        EXPECT_NE(result.errors.find(warning), std::string::npos) << warning << "\nin: " << result.errors;
}

}  // namespace
