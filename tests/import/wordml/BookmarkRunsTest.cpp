// Bookmarks as the storage keeps them: each start and each end a run of its own that names its bookmark,
// also where several stand at one place; those between paragraphs (in the body, a content control,
// after the last paragraph, an empty one with its start and end in one gap) and inside links placed at
// the nearest place in the text; those with no paragraph to go to kept as runs of their own; a note
// whose mark is the author's own text.
#include <algorithm>

#include "tests/import/wordml/WordMLImportSupport.h"

namespace wordmltest {
namespace {

constexpr std::int32_t kBookmarkStartKind = 28;
constexpr std::int32_t kBookmarkEndKind = 29;

class BookmarkRunsTest : public WordMLImportTest {
protected:
    // The main story (as mainText gives it) with each bookmark run shown as "<name" or ">name" in braces, an end that names
    // none as "{>}", and the text between as it stands.
    std::u16string markedText() {
        const auto main = story();
        // Without the paragraph end the engine closes every main story with.
        const std::u16string text = mainText();
        std::u16string shown;
        // The last record is the sentinel: a head with its position only, no run of its own.
        for (std::int32_t i = 0; i + 1 < main->formCount; ++i) {
            // The last record may stand past the text.
            const auto at = [&](std::int32_t index) {
                return std::min(static_cast<std::size_t>(main->forms[index].position), text.size());
            };
            const std::size_t from = at(i);
            const std::size_t to = i + 2 < main->formCount ? at(i + 1) : text.size();
            const std::u16string units = text.substr(from, to - from);
            const std::int32_t kind = main->forms[i].txtData;
            if (kind == kBookmarkStartKind) {
                shown += u"{<" + units + u"}";
            } else if (kind == kBookmarkEndKind) {
                shown += units == u"\x1D" ? u"{>}" : u"{>" + units + u"}";
            } else {
                shown += units;
            }
        }
        return shown;
    }
};

std::string bookmarkStart(const char* id, const char* name) {
    return std::string("<w:bookmarkStart w:id=\"") + id + "\" w:name=\"" + name + "\"/>";
}
std::string bookmarkEnd(const char* id) {
    return std::string("<w:bookmarkEnd w:id=\"") + id + "\"/>";
}
// Spaces kept as written: a w:t without the directive loses those at its ends.
std::string plainRun(const std::string& text) {
    return "<w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r>";
}

TEST_F(BookmarkRunsTest, EachBookmarkIsARunOfItsOwnAtTheNearestPlace) {
    const struct {
        const char* title;
        std::string body;
        std::u16string expected;
    } cases[] = {
        {"two at one place stay two, each end naming its own",
         "<w:p>" + bookmarkStart("1", "_Toc100") + bookmarkStart("2", "_Ref200") + plainRun("x") + bookmarkEnd("2") + bookmarkEnd("1") + "</w:p>",
         u"{<_Toc100}{<_Ref200}x{>_Ref200}{>_Toc100}\r"},
        {"a name in two scripts stays one name", "<w:p>" + bookmarkStart("1", "Chapter_Глава_1") + plainRun("x") + bookmarkEnd("1") + "</w:p>",
         u"{<Chapter_Глава_1}x{>Chapter_Глава_1}\r"},
        {"overlapping", "<w:p>" + bookmarkStart("1", "a") + plainRun("x") + bookmarkStart("2", "b") + bookmarkEnd("1") + plainRun("y") + bookmarkEnd("2") + "</w:p>",
         u"{<a}x{<b}{>a}y{>b}\r"},
        {"in the body: a start goes to the next paragraph, an end to the one before",
         bookmarkStart("1", "s") + paragraph("A") + bookmarkEnd("1") + paragraph("B"), u"{<s}A{>s}\rB\r"},
        {"in a content control", "<w:sdt><w:sdtContent>" + bookmarkStart("1", "c") + paragraph("C") + bookmarkEnd("1") + "</w:sdtContent></w:sdt>",
         u"{<c}C{>c}\r"},
        {"an empty bookmark between two paragraphs: whole in the one after",
         paragraph("A") + bookmarkStart("1", "e") + bookmarkEnd("1") + paragraph("B"), u"A\r{<e}{>e}B\r"},
        {"between two paragraphs, without ids: the end goes with the start before it",
         paragraph("A") + "<w:bookmarkStart w:name=\"Between\"/><w:bookmarkEnd/>" + paragraph("B"),
         u"A\r{<Between}{>}B\r"},
        {"in one gap, the end of a bookmark before it and an empty bookmark",
         "<w:p>" + bookmarkStart("1", "a") + plainRun("A") + "</w:p>" + bookmarkEnd("1") + bookmarkStart("2", "e") +
             bookmarkEnd("2") + paragraph("B"),
         u"{<a}A{>a}\r{<e}{>e}B\r"},
        {"gaps with and without bookmarks in turn: each paragraph looks back past what the one before saw ahead",
         paragraph("A") + paragraph("B") + bookmarkStart("1", "s") + paragraph("C") + bookmarkEnd("1") + paragraph("D") +
             paragraph("E"),
         u"A\rB\r{<s}C{>s}\rD\rE\r"},
        {"after the last paragraph: both go to its end", paragraph("A") + bookmarkStart("1", "z") + bookmarkEnd("1"), u"A{<z}{>z}\r"},
        {"before the first paragraph: both go to its start", bookmarkStart("1", "f") + bookmarkEnd("1") + paragraph("A"), u"{<f}{>f}A\r"},
        {"a story with no paragraph: they stand for themselves", bookmarkStart("1", "alone") + bookmarkEnd("1"),
         u"{<alone}{>alone}"},
        {"beside only the paragraph of a header the main story passes over: kept in the main story",
         "<wx:sect>" + bookmarkStart("1", "kept") + bookmarkEnd("1") + "<w:sectPr><w:hdr w:type=\"odd\">" +
             paragraph("H") + "</w:hdr></w:sectPr></wx:sect>",
         u"{<kept}{>kept}"},
        {"inside a link: around it, so it still covers the link",
         "<w:p><w:hlink w:dest=\"u\">" + bookmarkStart("1", "in") + plainRun("l") + bookmarkEnd("1") + "</w:hlink></w:p>",
         u"{<in}HYPERLINK \"u\"{l{>in}\r"},
        {"an end whose start was never met names none", "<w:p>" + plainRun("A") + bookmarkEnd("9") + "</w:p>", u"A{>}\r"},
        {"Word 2003 annotations at one place",
         "<w:p><aml:annotation aml:id=\"1\" w:type=\"Word.Bookmark.Start\" w:name=\"a\"/>"
         "<aml:annotation aml:id=\"2\" w:type=\"Word.Bookmark.Start\" w:name=\"b\"/>" + plainRun("x") +
             "<aml:annotation aml:id=\"1\" w:type=\"Word.Bookmark.End\"/>"
             "<aml:annotation aml:id=\"2\" w:type=\"Word.Bookmark.End\"/></w:p>",
         u"{<a}{<b}x{>a}{>b}\r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        ASSERT_EQ(import(wordDocument(c.body)), 0);
        EXPECT_EQ(markedText(), c.expected);
    }
}

// Word 2003 says a note's mark is the author's own with suppressRef: the mark's text comes before the
// reference, which writes no number, and the note's own mark is that text.
TEST_F(BookmarkRunsTest, ANoteOfTheAuthorsOwnMarkTakesItsTextBeforeItsReference) {
    const std::string body =
        "<w:p>" + plainRun("Title") +
        "<w:r><w:footnote w:suppressRef=\"on\"><w:p><w:r><w:footnoteRef/></w:r>" + plainRun(" Starred.") +
        "</w:p></w:footnote><w:t>*</w:t></w:r>" + plainRun(" body") +
        "<w:r><w:footnote><w:p><w:r><w:footnoteRef/></w:r>" + plainRun(" Numbered.") + "</w:p></w:footnote></w:r></w:p>";
    ASSERT_EQ(import(wordDocument(body)), 0);
    EXPECT_EQ(mainText(), u"Title*\x17 body\x17\r");
    const std::u16string notes[] = {story(storykind::kFootnote, 0)->textString(), story(storykind::kFootnote, 1)->textString()};
    EXPECT_EQ(notes[0], u"* Starred.");
    EXPECT_EQ(notes[1], u"\x02 Numbered.");
}

}  // namespace
}  // namespace wordmltest
