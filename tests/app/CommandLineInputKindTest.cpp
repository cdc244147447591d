// The kind of standard input told from its bytes: the name it is converted under leads it to its
// importer.
#include "app/CommandLineInputKind.h"

#include <gtest/gtest.h>

#include <string>

namespace {

InputKind kindOf(const std::string& bytes) {
    return inputKindOfBytes(
        [&bytes](std::uint64_t offset, std::size_t count) {
            return offset < bytes.size() ? bytes.substr(offset, count) : std::string();
        },
        bytes.size());
}

TEST(CommandLineInputKindTest, TellsEachKindFromItsBytes) {
    struct Case {
        std::string bytes;
        const char* extension;
        InputFamily family;
    };
    // A part name far into the package, beyond the first block read, still tells a workbook.
    const std::string farWorkbook = "PK\x03\x04" + std::string(200000, 'z') + "xl/workbook.xml";
    const Case cases[] = {
        {std::string("PK\x03\x04", 4) + "word/document.xml", ".docx", InputFamily::documents},
        {std::string("PK\x03\x04", 4) + "[Content_Types].xmlxl/workbook.xml", ".xlsx", InputFamily::workbooks},
        {farWorkbook, ".xlsx", InputFamily::workbooks},
        {std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + "rest", ".docx", InputFamily::either},
        {std::string("\x00\x06\x00\x00", 4) + "BOBO" + std::string(12, '\0'), ".cwk", InputFamily::either},
        {"<?xml version=\"1.0\"?><w:wordDocument/>", ".xml", InputFamily::documents},
        {"\xEF\xBB\xBF<w:wordDocument/>", ".xml", InputFamily::documents},
        {std::string("\xFF\xFE<\0?\0", 6), ".xml", InputFamily::documents},
        {"%PDF-1.7", "", InputFamily::either},
        {"", "", InputFamily::either},
    };
    for (const Case& test : cases) {
        const InputKind kind = kindOf(test.bytes);
        EXPECT_STREQ(kind.extension, test.extension) << test.bytes.substr(0, 16);
        EXPECT_EQ(kind.family, test.family) << test.bytes.substr(0, 16);
    }
}

}  // namespace
