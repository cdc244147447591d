// Section page setup as it reaches the storage: each section's own size, margins, columns, numbering
// and options; and the references later sections inherit.
#include <string>

#include "import/wordml/sections/TSectionsArray.h"
#include "package/xml/XmlNodeHelpers.h"
#include "tests/import/wordml/WordMLImportSupport.h"

namespace wordmltest {
namespace {

// Adds nothing to the import fixture but a suite name. The TSectionsArray test further down
// imports no document, so it uses plain TEST.
class SectionPropertiesTest : public WordMLImportTest {};

// The first section's properties stand in the paragraph that ends it, the last section's directly
// in the body after the paragraphs, so they land in pages[0] and pages[1] in that order. What the
// second section omits shows whether anything leaks over from the first.
TEST_F(SectionPropertiesTest, EachSectionCarriesItsOwnPageSetup) {
    const std::string first =
        "<w:pPr><w:sectPr><w:pgSz w:w=\"12240\" w:h=\"15840\"/>"
        "<w:pgMar w:top=\"1000\" w:right=\"1100\" w:bottom=\"1200\" w:left=\"1300\" w:header=\"500\" w:footer=\"600\" w:gutter=\"70\"/>"
        "<w:cols w:num=\"3\" w:space=\"400\"/><w:titlePg/></w:sectPr></w:pPr>";
    const std::string last =
        "<w:sectPr><w:pgSz w:w=\"16838.5\" w:h=\"11906\" w:orient=\"landscape\"/><w:titlePg w:val=\"off\"/>"
        "<w:lnNumType w:count-by=\"5\" w:start=\"0\" w:restart=\"newSection\"/><w:pgNumType/><w:bidi/><w:rtlGutter/>"
        "<w:pgBorders w:z-order=\"back\" w:offset-from=\"page\"><w:top w:val=\"apples\" w:sz=\"12\"/>"
        "<w:right w:val=\"single\" w:sz=\"4\"/></w:pgBorders><w:vAlign w:val=\"center\"/>"
        "<w:cols w:num=\"2\" w:equalWidth=\"off\"><w:col w:w=\"3000\" w:space=\"200\"/><w:col w:w=\"5000\"/></w:cols>"
        "</w:sectPr>";
    ASSERT_EQ(import(wordDocument(paragraph("one", first) + paragraph("two") + last)), 0);
    const auto main = story();
    // The \b after the first paragraph's \r is the section break. Only nine characters are
    // compared, so whatever the story holds beyond them is not judged here.
    ASSERT_EQ(main->textString().substr(0, 9), u"one\r\btwo\r");
    ASSERT_GE(main->pageCount, 3) << "two sections and the sentinel";
    const XPage& one = main->pages[0];
    EXPECT_EQ(one.pageWidth, 12240);
    EXPECT_EQ(one.pageHeight, 15840);
    EXPECT_EQ(one.orientation, 0);
    // All seven values differ, so two margins swapped on their way to the page would show.
    EXPECT_EQ((std::array<std::int16_t, 7>{one.topMargin, one.rightMargin, one.bottomMargin, one.leftMargin,
                                           one.headerEdge, one.footerEdge, one.gutter}),
              (std::array<std::int16_t, 7>{1000, 1100, 1200, 1300, 500, 600, 70}));
    EXPECT_EQ(one.columns, 3);
    EXPECT_EQ(one.spaceBetweenColumns, 400);
    EXPECT_EQ(one.notEqualWidthColumns, 0) << "no column slots without equalWidth";
    EXPECT_EQ(one.titlePage, 1) << "an on/off element without a value is on";
    EXPECT_EQ(one.lineNumber.hasLineNumber, 0);

    const XPage& two = main->pages[1];
    // The fraction of 16838.5 is dropped, not rounded up.
    EXPECT_EQ(two.pageWidth, 16838);
    EXPECT_EQ(two.pageHeight, 11906);
    EXPECT_EQ(two.orientation, 1);
    // The first section's 1300 does not carry over either: unlike header and footer references,
    // margins are not inherited.
    EXPECT_EQ(two.leftMargin, 1800) << "a margin the section does not name keeps its default";
    EXPECT_EQ(two.lineNumber.hasLineNumber, 1);
    EXPECT_EQ(two.lineNumber.countBy, 5);
    EXPECT_EQ(two.lineNumber.startAt, 1);
    EXPECT_EQ(two.lineNumber.restartType, 2);
    // An empty pgNumType is enough to set this flag; with no start named, the restart type below
    // is 1.
    EXPECT_EQ(two.pageNumber.hasPageNumber, 1);
    EXPECT_EQ(two.pageNumber.restartType, 1);
    EXPECT_EQ(two.titlePage, 0) << "val off turns the title page off";
    EXPECT_EQ(two.direction, 1);
    EXPECT_EQ(two.rtlGutter, 1);
    EXPECT_EQ(two.borderOptions, 0x82);
    // One bit for each side the section names, here top and right: 1 | 4 = 5.
    EXPECT_EQ(two.borderType, 1 | 4);
    // The top side names an art border and the right side a plain one; the right side's 0 replaces
    // the top's code.
    EXPECT_EQ(two.borderArt, 0) << "the art code is the last side's";
    EXPECT_NE(two.borderRight.borderType, 0);
    EXPECT_NE(two.textVerticalAlignment, one.textVerticalAlignment);
    EXPECT_EQ(two.columns, 2);
    EXPECT_EQ(two.notEqualWidthColumns, 1);
    EXPECT_EQ(two.columnWidth[0], 3000);
    EXPECT_EQ(two.columnSpace[0], 200);
    EXPECT_EQ(two.columnWidth[1], 5000);
    EXPECT_NE(one.uniqueBits, two.uniqueBits);
}

// A wide page holds many narrow columns of their own widths: each keeps its width, up to the most Word
// lays out; a section claiming more refuses the document rather than losing the widths past it.
TEST_F(SectionPropertiesTest, ColumnsOfTheirOwnWidthsKeepEachWidthOrRefuseTheDocument) {
    // Each column gets its own width and space, 700 + i and i, so column 44 has 744 and 44. A slot
    // that was shifted, repeated or left unfilled would fail at its own index.
    const auto columns = [](int count) {
        std::string cols = "<w:cols w:num=\"" + std::to_string(count) + "\" w:equalWidth=\"off\">";
        for (int i = 0; i < count; ++i) cols += "<w:col w:w=\"" + std::to_string(700 + i) + "\" w:space=\"" + std::to_string(i) + "\"/>";
        return "<w:sectPr><w:pgSz w:w=\"31680\" w:h=\"15840\"/>" + cols + "</w:cols></w:sectPr>";
    };
    ASSERT_EQ(import(wordDocument(paragraph("x") + columns(kColumnSlots))), 0);
    const auto main = story();
    ASSERT_NE(main, nullptr);
    const XPage& page = main->pages[0];
    for (int i = 0; i < kColumnSlots; ++i) {
        EXPECT_EQ(page.columnWidth[i], 700 + i) << i;
        EXPECT_EQ(page.columnSpace[i], i) << i;
    }
    // One column past the limit fails the whole import with a code and a reason; the section is
    // not cut down to the columns that fit.
    ASSERT_EQ(import(wordDocument(paragraph("x") + columns(kColumnSlots + 1))), result::kNullObject);
    ASSERT_NE(lastFailure->reason, nullptr);
    EXPECT_EQ(*lastFailure->reason, u"a section of the document has more than 45 columns of their own widths, the most a section can hold");
}

// A signed 16-bit field holds -32768 to 32767. Merely cutting the values to 16 bits would store
// 70000 as 4464 and -40000 as 25536, both plausible page sizes, so the range has to be checked
// before narrowing. The import itself still succeeds.
TEST_F(SectionPropertiesTest, LengthsOutside16BitsLeaveTheDefault) {
    ASSERT_EQ(import(wordDocument(paragraph("x") + "<w:sectPr><w:pgSz w:w=\"70000\" w:h=\"-40000\"/></w:sectPr>")), 0);
    const auto main = story();
    const XPage& page = main->pages[0];
    EXPECT_EQ(page.pageWidth, kLetterPageWidth);
    EXPECT_EQ(page.pageHeight, kLetterPageHeight);
}

}  // namespace
}  // namespace wordmltest

namespace wordmltest {
namespace {

TEST(SectionsArrayTest, LaterSectionsInheritTheReferencesTheyLack) {
    // The tags stay beside the elements: an attribute of the same name in the file counts for nothing.
    const std::string xml = "<body><sectPr/><sectPr evenFooterRefTag=\"5\"/><sectPr/><other/></body>";
    xmlDoc* document = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr, XML_PARSE_NONET);
    ASSERT_NE(document, nullptr);
    // The XML has no white space between its elements, so each next pointer leads to the next
    // element and not to a text node.
    xmlNode* first = xmlDocGetRootElement(document)->children;
    xmlNode* second = first->next;
    xmlNode* third = second->next;
    using namespace sectionstory;
    // Value-initialised to zeros; a tag of 0 means the section has no such reference of its own,
    // which is what inheriting looks for.
    SectionStoryTags firstTags{};
    firstTags[kHeaders][kDefaultPages] = 7;
    SectionStoryTags thirdTags{};
    thirdTags[kFooters][kEvenPages] = 9;
    TSectionsArray sections;
    sections.addSection(first, firstTags);
    sections.addSection(second, SectionStoryTags{});
    sections.addSection(third, thirdTags);
    // Runs after every section has been added in document order, since a section takes what it
    // lacks from those before it.
    sections.inheritReferences();

    ASSERT_NE(sections.storiesOf(second), nullptr);
    ASSERT_NE(sections.storiesOf(third), nullptr);
    EXPECT_EQ((*sections.storiesOf(second))[kHeaders][kDefaultPages], 7);
    // The 7 reaches the third section although the second had no tag of its own, so a reference
    // passes along the chain. Each slot is filled separately: the third section's own footer does
    // not stop it from inheriting the header.
    EXPECT_EQ((*sections.storiesOf(third))[kHeaders][kDefaultPages], 7);
    EXPECT_EQ((*sections.storiesOf(third))[kFooters][kEvenPages], 9) << "a section's own reference stays";
    EXPECT_EQ((*sections.storiesOf(second))[kFooters][kEvenPages], 0) << "the file's own attribute is no tag";
    EXPECT_EQ((*sections.storiesOf(first))[kFooters][kEvenPages], 0) << "the first section never inherits";
    EXPECT_EQ((*sections.storiesOf(second))[kHeaders][kFirstPage], 0);
    // The node after the third section is the "other" element, which was never added.
    EXPECT_EQ(sections.storiesOf(third->next), nullptr) << "no section";
    EXPECT_EQ(sections.elements(), (std::vector<xmlNode*>{first, second, third}));
    xmlFreeDoc(document);
}

}  // namespace
}  // namespace wordmltest
