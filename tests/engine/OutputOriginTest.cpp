// Which outputs name the input they came from: only those whose name is not the input's stem and an
// extension, since their name alone no longer says which original they are.
#include "engine/task/OutputOrigin.h"

#include <gtest/gtest.h>

#include "foundation/encoding/Utf8Codec.h"

namespace {

struct OriginCase {
    const char16_t* input;
    const char16_t* output;
    bool namedAsInput;
};

TEST(OutputOriginTest, OnlyAnOutputNamedApartFromItsInputIsToldWithIt) {
    const OriginCase cases[] = {
        {u"lists.docx", u"lists.rtf", true},
        {u"lists.xml", u"lists1.rtf", false},     // its stem was taken by another input's output
        {u"a.b.docx", u"a.b.rtf", true},           // only the last extension goes
        {u"README", u"README.rtf", true},          // an input with no extension
        {u"book.xlsx", u"book.csv", true},         // a workbook's folder of sheets
        {u"book.xlsx", u"book1.csv", false},
        {u"notes.docx", u"notes", true},           // a writer that adds no extension
        {u"report.docx", u"rep.rtf", false},       // shortened for the file system
        {u"report.docx", u"2026-01-02-030405.rtf", false},  // a date name
        {u".notes.docx", u".notes.rtf", true},
    };
    for (const OriginCase& naming : cases) {
        SCOPED_TRACE(utf16ToUtf8String(naming.input) + " -> " + utf16ToUtf8String(naming.output));
        EXPECT_EQ(outputNamedAsInput(naming.output, naming.input), naming.namedAsInput);
    }
}

TEST(OutputOriginTest, TheOriginFollowsTheOutputsNameAndNothingIsAddedWithoutOne) {
    EXPECT_EQ(utf16ToUtf8String(outputWithOrigin(u"docs/lists1.rtf", u"docs/lists.xml")),
              "docs/lists1.rtf (from docs/lists.xml)");
    EXPECT_EQ(utf16ToUtf8String(outputWithOrigin(u"docs/lists.rtf", u"")), "docs/lists.rtf");
    // The names are shown as every name is: a line break in one stays on the line.
    EXPECT_EQ(utf16ToUtf8String(outputWithOrigin(u"a1.rtf", u"a\nb.xml")), "a1.rtf (from a\\nb.xml)");
}

}  // namespace
