// A document's outputs end with its own last paragraph: the paragraph end the import adds to close every
// story is written only where the document's text does not end a paragraph itself (after a table), so
// "Hello" and "World" read back as two paragraphs, not three.
#include <string>

#include "tests/app/ProgramRunSupport.h"
#include "tests/app/documents/AuthoredDocuments.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TextOccurrences.h"

namespace {

using apptest::RunResult;
using testsupport::readBytes;

class DocumentEndRunTest : public apptest::ProgramRunTest {};

TEST_F(DocumentEndRunTest, TheOutputsEndWithTheDocumentsLastParagraph) {
    using apptest::authored::paragraph;
    const std::string table = "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>cell</w:t></w:r></w:p></w:tc></w:tr></w:tbl>";
    struct Case {
        const char* file;
        std::string body;
        const char* text;       // the Text output
        std::size_t paragraphs;  // the RTF's \par (a table's cells end with \cell)
    };
    const Case cases[] = {
        {"two.docx", paragraph("Hello") + paragraph("World"), "Hello\r\nWorld\r\n", 2},
        {"trailing.docx", paragraph("Hello") + paragraph(""), "Hello\r\n\r\n", 2},  // its own empty paragraph stays
        {"table.docx", paragraph("Before") + table, "Before\r\ncell\r\n\r\n", 2},     // a paragraph closes the table
    };
    for (const char* format : {"Text", "RTF"}) {
        convertDocumentsTo(format);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.file) + " to " + format);
            ASSERT_TRUE(apptest::authored::writeDocx(temporary.file(c.file), c.body, ""));
            const RunResult result = run({c.file});
            ASSERT_EQ(result.status, 0) << result.errors;
            const std::string stem = std::string(c.file).substr(0, std::string(c.file).size() - 5);
            if (std::string(format) == "Text") {
                EXPECT_EQ(readBytes(temporary.file(stem + ".txt")), c.text);
            } else {
                EXPECT_EQ(testsupport::occurrences(readBytes(temporary.file(stem + ".rtf")), "\\par "), c.paragraphs);
            }
        }
    }
}

}  // namespace
