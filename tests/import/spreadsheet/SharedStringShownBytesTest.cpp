// The least bytes a cell showing a shared string holds in the sheet's story, as the table measures each
// string: the text of each of its pieces, its plain text and its runs (not their phonetic guides), less the
// control characters the story leaves out or folds, and a byte for each escape's length where escapes may
// stand.
#include <gtest/gtest.h>

#include <string>

#include "tests/import/spreadsheet/SharedStringsRead.h"

namespace {

TEST(SharedStringShownBytes, EachStringIsMeasuredAsTheCellWalkTakesItsText) {
    const std::string part =
        "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<si><t>plain</t></si>"
        "<si><t>caf\xC3\xA9</t></si>"
        "<si><t>two&#13;\nlines\tand a tab</t></si>"
        "<si><r><t>bold </t></r><r><rPr><b/></rPr><t>run</t></r><rPh sb=\"0\" eb=\"1\"><t>guide</t></rPh></si>"
        "<si><t>_x0041__x0042_</t></si>"
        "<si/>"
        "<si><t xml:space=\"preserve\">ARREST BOOKINGS for </t><r><rPr><b/></rPr><t>01/30/17</t></r>"
        "<rPh sb=\"0\" eb=\"1\"><t>guide</t></rPh></si>"
        "</sst>";
    const auto table = sharedstringstest::readSharedStrings(part);
    ASSERT_EQ(table->count(), 7u);
    const struct {
        std::uint64_t index;
        std::uint64_t bytes;
    } cases[] = {
        {0, 5},   // as written
        {1, 5},   // in UTF-8, as the story keeps it
        {2, 19},  // the CR (a reference: the parser keeps it) before the LF folds into one line end
        {3, 8},   // the runs' text; the phonetic guide is no text of the cell
        {4, 2},   // fourteen bytes that may be two escapes: two bytes at least
        {5, 0},   // an empty item
        {6, 28},  // a plain text and the run after it, as the cell shows them one after the other
        {7, 0},   // past the table
    };
    for (const auto& c : cases) {
        EXPECT_EQ(table->shownBytesAt(c.index), c.bytes) << c.index;
        EXPECT_EQ(table->shownBytesAt(c.index), c.bytes) << c.index << ", measured again";
    }
}

}  // namespace
