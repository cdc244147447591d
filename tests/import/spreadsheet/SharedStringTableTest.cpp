// The shared-string table as the part is read into it child by child: each "si" of the root becomes the
// next string, kept as its pieces (the plain text and the runs, never a phonetic run or anything else
// an item holds), each piece's text as the parser gives it and each run's properties once for the table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/import/spreadsheet/SharedStringsRead.h"

namespace {

using sharedstringstest::kSpreadsheetNamespace;

// A piece as a test writes it: its text, and the name of its run's first property element ("" for none).
struct ShownPiece {
    std::string text;
    std::string property;
    bool operator==(const ShownPiece&) const = default;
};

std::vector<ShownPiece> piecesOf(const CStringsArray& table, std::uint64_t index) {
    std::vector<ShownPiece> shown;
    const SharedStringPieces pieces = table.piecesOf(index);
    for (std::size_t piece = 0; piece < pieces.size(); ++piece) {
        const SharedStringPiece each = pieces[piece];
        const xmlNode* first = each.properties != nullptr ? xmlFirstElementChild(const_cast<xmlNode*>(each.properties)) : nullptr;
        shown.push_back({std::string(each.text), first != nullptr ? reinterpret_cast<const char*>(first->name) : ""});
    }
    return shown;
}

TEST(SharedStringTable, EachItemKeepsItsPiecesInOrder) {
    const struct {
        const char* title;
        std::string item;  // the children of one "si"
        std::vector<ShownPiece> pieces;
    } cases[] = {
        {"a plain string", "<t>plain</t>", {{"plain", ""}}},
        {"rich text, a phonetic run left out", "<r><t>a</t></r><r><rPr><b/></rPr><t>b</t></r><rPh sb=\"0\" eb=\"1\"><t>g</t></rPh>",
         {{"a", ""}, {"b", "b"}}},
        {"a plain text followed by runs", "<t xml:space=\"preserve\">for </t><r><rPr><i/><sz val=\"9\"/></rPr><t>01/30</t></r>",
         {{"for ", ""}, {"01/30", "i"}}},
        {"a run without text and one without properties' text", "<r><rPr><u/></rPr></r><r><rPr><b/></rPr><t/></r>",
         {{"", "u"}, {"", "b"}}},
        {"an empty item", "", {}},
        {"the text of every node of a text element, comments left out",
         "<t>a<![CDATA[<b>]]><!-- no -->&amp;c</t>", {{"a<b>&c", ""}}},
        {"a run's first text, escapes and control characters as written",
         "<r><t>_x000D_&#13;\n\t</t><t>second</t></r>", {{"_x000D_\r\n\t", ""}}},
        {"anything else an item holds is no piece", "<phoneticPr fontId=\"0\"/><extLst/><t>x</t>", {{"x", ""}}},
    };
    std::string part = "<sst xmlns=\"" + kSpreadsheetNamespace + "\" count=\"9\">";
    for (const auto& c : cases) part += "<si>" + c.item + "</si>\n";
    // Neither a child of another name nor an item of another root's is a string.
    part += "<extLst><si><t>not an item</t></si></extLst></sst>";
    const auto table = sharedstringstest::readSharedStrings(part);
    ASSERT_EQ(table->count(), std::size(cases));
    EXPECT_TRUE(table->hasPart());
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        SCOPED_TRACE(cases[index].title);
        EXPECT_EQ(piecesOf(*table, index), cases[index].pieces);
    }
    EXPECT_TRUE(table->piecesOf(std::size(cases)).empty()) << "past the table";
    EXPECT_EQ(sharedstringstest::readSharedStrings("<other><si><t>x</t></si></other>")->count(), 0u)
        << "a root other than sst holds no strings";
}

// Runs of many strings that share their properties share one kept copy; other properties are kept apart.
TEST(SharedStringTable, RunsOfLikePropertiesShareThemAcrossStrings) {
    std::string part = "<x:sst xmlns:x=\"" + kSpreadsheetNamespace + "\">";
    for (int item = 0; item < 300; ++item)
        part += "<x:si><x:r><x:rPr><x:b/><x:color rgb=\"FFFF0000\"/></x:rPr><x:t>" + std::to_string(item) +
                "</x:t></x:r><x:r><x:rPr><x:i/></x:rPr><x:t>i</x:t></x:r></x:si>";
    part += "</x:sst>";
    const auto table = sharedstringstest::readSharedStrings(part);
    ASSERT_EQ(table->count(), 300u);
    const SharedStringPieces first = table->piecesOf(0);
    const SharedStringPieces last = table->piecesOf(299);
    ASSERT_EQ(first.size(), 2u);
    ASSERT_EQ(last.size(), 2u);
    EXPECT_EQ(last[0].text, "299");
    EXPECT_EQ(first[0].properties, last[0].properties);
    EXPECT_EQ(first[1].properties, last[1].properties);
    EXPECT_NE(first[0].properties, first[1].properties);
}

}  // namespace
