// The stories of a Word 2003 document: tables with their cells and rows, sections, headers and notes.
#include <map>

#include "model/records/section/XPage.h"
#include "tests/import/wordml/WordMLImportSupport.h"
#include "tests/support/TextBoxDocuments.h"

namespace wordmltest {
namespace {

// In the expected texts of these tests, control characters stand in the place of structure: 8 is a
// section break, 10 a table's anchor, 13 a paragraph end, 16 a cell or row end, 23 a footnote
// reference and 24 an endnote reference.
class WordMLStoriesTest : public WordMLImportTest {};

TEST_F(WordMLStoriesTest, ATableIsOneAnchorInItsStoryAndAStoryOfItsOwn) {
    // The last cell holds two paragraphs, to show that only the final paragraph of a cell gives up
    // its 13 for the cell mark.
    const std::string table = "<w:tbl><w:tr>" + cell("a") + cell("b") + "</w:tr><w:tr>" + cell("c") +
                              "<w:tc><w:p><w:r><w:t>d1</w:t></w:r></w:p><w:p><w:r><w:t>d2</w:t></w:r></w:p></w:tc></w:tr></w:tbl>";
    ASSERT_EQ(import(wordDocument("<w:p><w:r><w:t>before</w:t></w:r></w:p>" + table +
                                  "<w:p><w:r><w:t>after</w:t></w:r></w:p>")),
              0);
    // The \n here is the table's anchor and no line end: the \r before it closes "before", and
    // "after" follows the anchor directly.
    EXPECT_EQ(mainText(), u"before\r\nafter\r");
    const auto main = story();
    // The second format run is the anchor's. Its txtData is the tag that leads to the table's
    // story, and the upper 16 bits of its txtType say which kind of item it anchors.
    const std::int32_t tag = main->forms[1].txtData;
    EXPECT_EQ(main->forms[1].txtType >> 16, storycode::kTable);

    const auto tableStory = story(storykind::kTable);
    ASSERT_NE(tableStory, nullptr);
    // A cell ends with one 16 and the last cell of a row with two, the second closing the row. The
    // literals are split because a hex escape takes in every hex digit after it, so "\x10b" would
    // be read as one character.
    EXPECT_EQ(tableStory->textString(), u"a\x10" u"b\x10\x10" u"c\x10" u"d1\r" u"d2\x10\x10");
    EXPECT_EQ(tableStory->storyMark, tag) << "the story is found again by the anchor's tag";
    // The runs that close a row carry the last-cell flag; every paragraph lies in a cell.
    std::vector<std::int32_t> rowEnds;
    // The last rule entry is left out of the check, which covers the entries before it.
    for (std::int32_t i = 0; i + 1 < tableStory->ruleCount; ++i) {
        EXPECT_EQ(tableStory->rules[i].cellOfRow, 1);
        if (tableStory->rules[i].lastCellOfRow == 1) rowEnds.push_back(tableStory->rules[i].position);
    }
    // Counting from 0, the first row "a", 16, "b", 16, 16 fills positions 0 to 4. The second takes
    // 5 to 13, with "d1" and its 13 at 7 to 9. So the row-closing marks stand at 4 and 13.
    EXPECT_EQ(rowEnds, (std::vector<std::int32_t>{4, 13}));
}

TEST_F(WordMLStoriesTest, TablesNestedInCellsAreStoriesInDocumentOrder) {
    const std::string inner = "<w:tbl><w:tr>" + cell("inner") + "</w:tr></w:tbl>";
    // The empty paragraph after the inner table supplies the end of the outer cell, since the
    // anchor itself closes nothing.
    const std::string outer = "<w:tbl><w:tr><w:tc>" + inner + "<w:p/></w:tc></w:tr></w:tbl>";
    ASSERT_EQ(import(wordDocument(outer)), 0);
    // Marks come in document order, so the outer table is marks[0] and the table inside its cell
    // is marks[1]. The inner anchor therefore has to show up in the text of marks[0], not in the
    // main story.
    const std::vector<std::int32_t> marks = storyMarks("tableStory");
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_NE(marks[0], marks[1]);
    EXPECT_EQ(story()->textString(), u"\n\r");
    EXPECT_EQ(tableStory(marks[0])->textString(), u"\n\x10\x10") << "a table anchor closes no paragraph";
    EXPECT_EQ(tableStory(marks[1])->textString(), u"inner\x10\x10");
}

TEST_F(WordMLStoriesTest, ANewSectionBreaksBeforeItsFirstParagraph) {
    const std::string body =
        "<w:p><w:pPr><w:sectPr/></w:pPr><w:r><w:t>one</w:t></w:r></w:p>"
        "<w:p><w:r><w:t>two</w:t></w:r></w:p><w:sectPr/>";
    ASSERT_EQ(import(wordDocument(body)), 0);
    const auto main = story();
    // The break mark 8 stands after the 13 of the paragraph that carries the sectPr and before the
    // first letter of the next section. The raw text of the story ends with one 13 more than the
    // body has paragraphs.
    EXPECT_EQ(main->textString(), u"one\r\btwo\r\r");
    EXPECT_EQ(main->forms[1].txtType >> 16, storycode::kSectionBreak);
    EXPECT_EQ(main->forms[1].txtData, 1) << "a section without a start type starts as the default";
}

TEST_F(WordMLStoriesTest, EmptyParagraphsThatCarryOrOpenASectionGetNoMark) {
    const std::string body =
        "<w:p><w:pPr><w:sectPr/></w:pPr></w:p>"                             // ends the first section, no runs
        "<w:p/>"                                                             // opens the next: used up by the break
        "<w:p><w:r><w:t>two</w:t></w:r></w:p><w:sectPr/>";
    ASSERT_EQ(import(wordDocument(body)), 0);
    // Three paragraphs leave a single 13. The first is empty and only carries the section, the
    // second is empty and opens the next one, so just the break remains of both.
    EXPECT_EQ(mainText(), u"\btwo\r");
}

TEST_F(WordMLStoriesTest, HeadersFootersAndNotesAreHandedOutOnce) {
    const std::string body =
        "<w:p><w:r><w:t>x</w:t></w:r><w:r><w:footnote><w:p><w:r><w:footnoteRef/></w:r><w:r><w:t>note</w:t></w:r></w:p></w:footnote></w:r></w:p>"
        "<w:p><w:r><w:endnote><w:p><w:r><w:t>end</w:t></w:r></w:p></w:endnote></w:r></w:p>"
        "<w:sectPr><w:hdr w:type=\"odd\"><w:p><w:r><w:t>odd</w:t></w:r></w:p></w:hdr>"
        "<w:hdr w:type=\"first\"><w:p><w:r><w:t>first</w:t></w:r></w:p></w:hdr>"
        "<w:hdr w:type=\"sideways\"><w:p/></w:hdr>"
        "<w:ftr w:type=\"even\"><w:p><w:r><w:t>even</w:t></w:r></w:p></w:ftr></w:sectPr>";
    ASSERT_EQ(import(wordDocument(body)), 0);
    // Each note leaves one reference character in the main text, 23 for the footnote and 24 for
    // the endnote, while its words go to a story of their own.
    EXPECT_EQ(mainText(), u"x\x17\r\x18\r");
    // The index counts stories of one kind in document order, so the odd header is 0 and the
    // first-page header 1, whatever their types.
    const auto odd = story(storykind::kHeader, 0);
    const auto first = story(storykind::kHeader, 1);
    EXPECT_EQ(odd->textString(), u"odd\r");
    EXPECT_EQ(first->textString(), u"first\r");
    // The story type gives the pages it serves: 0 for first, 1 for odd, 2 for even, with the same
    // numbers for headers and footers.
    EXPECT_EQ(odd->storyType, 1);
    EXPECT_EQ(first->storyType, 0);
    EXPECT_EQ(story(storykind::kHeader, 2), nullptr) << "a header of an unknown type is no story";
    const auto footer = story(storykind::kFooter, 0);
    EXPECT_EQ(footer->textString(), u"even\r");
    EXPECT_EQ(footer->storyType, 2);
    // Inside a note its number mark is 2, and its paragraphs end without 13.
    EXPECT_EQ(story(storykind::kFootnote, 0)->textString(), u"\x02note");
    // This note has no reference element inside it, so its text starts without the mark 2.
    EXPECT_EQ(story(storykind::kEndnote, 0)->textString(), u"end");
}

// Each header and footer is a story of its own mark, which its section's record names by kind; a later
// section shows what it does not hold itself from the section before it, as a .docx section does.
TEST_F(WordMLStoriesTest, SectionsNameTheirHeadersAndFootersByKind) {
    // The lambda hides the fixture's story() within this test, which is why the lookups below are
    // written this->story().
    const auto story = [](const char* kind, const char* element, const char* text) {
        return std::string("<w:") + element + " w:type=\"" + kind + "\"><w:p><w:r><w:t>" + text +
               "</w:t></w:r></w:p></w:" + element + ">";
    };
    const std::string body =
        "<w:p><w:pPr><w:sectPr>" + story("odd", "hdr", "odd one") + story("first", "hdr", "first one") +
        story("even", "ftr", "even foot") + "</w:sectPr></w:pPr><w:r><w:t>one</w:t></w:r></w:p>"
        "<w:p><w:r><w:t>two</w:t></w:r></w:p><w:sectPr>" + story("odd", "hdr", "odd two") + "</w:sectPr>";
    ASSERT_EQ(import(wordDocument(body)), 0);
    // Stories are keyed by their text, so every header and footer in the body needs a wording of
    // its own; two equal texts would fall together into one entry.
    std::map<std::u16string, std::int32_t> marks;
    for (const std::int16_t kind : {storykind::kHeader, storykind::kFooter}) {
        // The number of stories of a kind is not asked for; the index runs on until a lookup gives
        // null.
        for (std::int32_t index = 0;; ++index) {
            const auto found = this->story(kind, index);
            if (found == nullptr) break;
            marks[found->textString()] = found->storyMark;
        }
    }
    // The count has to be checked before the lookups below: operator[] on a missing text would
    // insert 0, which is also the value of a reference that names no story.
    ASSERT_EQ(marks.size(), 4u);
    EXPECT_NE(marks[u"odd one\r"], marks[u"first one\r"]) << "two stories of one section, two marks";
    const auto main = this->story();
    // There is one page record for each section, in document order, and both are read below.
    ASSERT_GE(main->pageCount, 2);
    const XPage& one = main->pages[0];
    const XPage& two = main->pages[1];
    EXPECT_EQ(one.defaultHeaderRef, marks[u"odd one\r"]);
    EXPECT_EQ(one.firstHeaderRef, marks[u"first one\r"]);
    EXPECT_EQ(one.evenFooterRef, marks[u"even foot\r"]);
    // No section before the first holds an even header, so there is nothing to inherit and the
    // reference stays 0.
    EXPECT_EQ(one.evenHeaderRef, 0);
    // Inheritance works for each kind separately: the second section replaces the odd header alone
    // and keeps the other two references.
    EXPECT_EQ(two.defaultHeaderRef, marks[u"odd two\r"]) << "its own";
    EXPECT_EQ(two.firstHeaderRef, marks[u"first one\r"]) << "inherited";
    EXPECT_EQ(two.evenFooterRef, marks[u"even foot\r"]) << "inherited";
}

TEST_F(WordMLStoriesTest, ATextBoxIsAGraphicStoryNamedByItsShape) {
    const std::string body =
        "<w:p><w:r><w:pict><v:shape id=\"box1\"><v:textbox><w:txbxContent><w:p><w:r><w:t>boxed</w:t></w:r></w:p>"
        "</w:txbxContent></v:textbox></v:shape><v:shape><v:textbox><w:txbxContent><w:p><w:r><w:t>unnamed</w:t></w:r></w:p>"
        "</w:txbxContent></v:textbox></v:shape></w:pict></w:r></w:p>";
    ASSERT_EQ(import(wordDocument(body)), 0);
    const auto box = graphicStory("box1");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->textString(), u"boxed\r");
    EXPECT_STREQ(box->storyName, "box1");
    const auto unnamed = graphicStory("textbox");
    ASSERT_NE(unnamed, nullptr) << "a shape without an id is a story under a name of ours";
    EXPECT_EQ(unnamed->textString(), u"unnamed\r");
    // Both shapes sit in one pict element, and each still gives its own story.
    EXPECT_EQ(storyMarks("graphicStory").size(), 2u);
}

// However the document's shapes repeat their ids or leave them out, each box is a story of its own name
// holding its own text, in a .docx (its drawings' VML fallbacks read) as in Word 2003 XML.
TEST_F(WordMLStoriesTest, EveryTextBoxIsAStoryOfItsOwnName) {
    for (const textboxdocs::Case& c : textboxdocs::cases()) {
        SCOPED_TRACE(c.what);
        const std::int16_t code = c.format == textboxdocs::Format::docx
                                      ? importPackage(textboxdocs::docxParts(c.body))
                                      : import(textboxdocs::word2003Document(c.body));
        ASSERT_EQ(code, 0);
        for (const auto& [name, text] : c.stories) {
            const auto box = graphicStory(name.c_str());
            ASSERT_NE(box, nullptr) << name;
            EXPECT_EQ(box->textString(), text) << name;
        }
        // The lookups by name prove that the expected boxes exist; the count proves that no
        // further box story was made beside them.
        EXPECT_EQ(storyMarks("graphicStory").size(), c.stories.size());
    }
}

}  // namespace
}  // namespace wordmltest
