// The properties a section break writes for the next section: break kind, page, columns, numbering,
// notes, page borders, and the section's headers and footers.
#include <gtest/gtest.h>

#include <string>

#include "model/records/section/XPage.h"
#include "tests/export/rtf/RTFEmitterHarness.h"

namespace rtftest {
namespace {

// The first test expects this block at the very end of a section's text, after the header and
// footer markers, and compares the whole string, so a changed indent, delimiter or level order in
// the writer fails there.
const std::string kNumberingLevels =
    "{\\*\\pnseclvl1\\pnucrm\\pnstart1\\pnindent720\\pnhang{\\pntxta .}}"
    "{\\*\\pnseclvl2\\pnucltr\\pnstart1\\pnindent720\\pnhang{\\pntxta .}}"
    "{\\*\\pnseclvl3\\pndec\\pnstart1\\pnindent720\\pnhang{\\pntxta .}}"
    "{\\*\\pnseclvl4\\pnlcltr\\pnstart1\\pnindent720\\pnhang{\\pntxta )}}"
    "{\\*\\pnseclvl5\\pndec\\pnstart1\\pnindent720\\pnhang{\\pntxtb (}{\\pntxta )}}"
    "{\\*\\pnseclvl6\\pnlcltr\\pnstart1\\pnindent720\\pnhang{\\pntxtb (}{\\pntxta )}}"
    "{\\*\\pnseclvl7\\pnlcrm\\pnstart1\\pnindent720\\pnhang{\\pntxtb (}{\\pntxta )}}"
    "{\\*\\pnseclvl8\\pnlcltr\\pnstart1\\pnindent720\\pnhang{\\pntxtb (}{\\pntxta )}}"
    "{\\*\\pnseclvl9\\pnlcrm\\pnstart1\\pnindent720\\pnhang{\\pntxtb (}{\\pntxta )}}";

// A letter page without notes, one column.
XPage plainPage() {
    // The braces zero every field, then initXPage puts in its defaults. Some of these reach the
    // expected text of the first test, such as the margins of 1800 and 1440, which no test sets.
    XPage page{};
    initXPage(&page, 0);
    // With footnotes on, their words would stand between the numbering and the headers, as
    // \sftnnar to \sftnbj do in the first test, and a searched string such as
    // "\linestarts1<headers" would not be found.
    page.footnote.hasNotes = 0;
    page.endnote.hasNotes = 0;
    page.columns = 1;
    return page;
}

// Compares the complete output, so the order of the words is checked as well as their presence.
// The pieces in angle brackets are markers of the harness, not RTF: they show which border, header
// or footer was asked for and where it lands.
TEST(RTFSectionPropertiesTest, ALandscapeSectionOfTwoColumnsWithNumberingBordersAndFacingHeaders) {
    EmitterHarness harness;
    XPage page = plainPage();
    page.orientation = 1;
    page.direction = 1;
    page.pageWidth = 16838;
    page.pageHeight = 11899;
    page.columns = 2;
    page.spaceBetweenColumns = 400;
    page.lineBetweenColumns = 1;
    page.notEqualWidthColumns = 1;
    page.columnWidth[0] = 5000;
    page.columnSpace[0] = 400;
    // The second column gets a width but no space after it, so \colsr400 follows \colw5000 and
    // nothing follows \colw6000.
    page.columnWidth[1] = 6000;
    // The values 5, 1, 360 and 2 give \linemod5, \linestarts1, \linex360 and \linerestart; the
    // case table below shows that zeros in the last two drop their words.
    page.lineNumber = XLineNumber{1, 5, 1, 360, 2};
    page.pageNumber = XPageNumber{1, 6, 1, 2, 3, 0, 4};
    page.footnote.hasNotes = 1;
    page.borderType = 0x1 | 0x4;
    page.borderTop.borderType = 3;
    page.borderRight.borderType = 7;
    // The option bits are translated, not copied: 0x82 is 130, yet the word written is
    // \pgbrdropt40.
    page.borderOptions = 0x2 | 0x80;
    page.textVerticalAlignment = 2;
    page.mirrorMargins = 1;
    page.titlePage = 1;
    page.evenHeaderRef = 5;
    page.defaultHeaderRef = 6;
    page.defaultFooterRef = 8;
    harness.emitter().writeSectionProps(page, 5);
    EXPECT_EQ(harness.taken(),
              "\\sectd\\sbkodd\\endnhere\\sectdefaultcl\\headery720\\footery720\\rtlsect\\lndscpsxn"
              "\\guttersxn0\\cols2\\colsx400\\linebetcol\\colno1\\colw5000\\colsr400\\colno2\\colw6000"
              "\\stextflow0\\pgwsxn16838\\pghsxn11899\\marglsxn1800\\margrsxn1800\\margtsxn1440\\margbsxn1440"
              "\\linemod5\\linestarts1\\linex360\\linerestart"
              "\\pgnrestart\\pgnstarts4\\pgnucrm\\pgnhn2\\pgnhnsc"
              "\\sftnnar\\sftnrstcont\\sftnbj"
              "\\pgbrdrt<border 3>\\pgbrdrr<border 7>\\pgbrdropt40"
              "\\vertalc\\margmirsxn\\titlepg<headers 6 facing 1><footers 8 facing 1>" +
                  kNumberingLevels);
}

// One row of the table: change edits a plain page before it is written. It is a bare function
// pointer, so a row's lambda can't capture anything.
struct SectionCase {
    const char* what;
    std::int16_t breakKind;
    void (*change)(XPage&);
    const char* present;  // written, or null
    const char* absent;   // not written, or null
};

// Each row looks for a piece of the output rather than all of it. Pieces that span two
// neighbouring words also prove that nothing stands between them: "\cols1\stextflow" rules out any
// column spacing or column description.
TEST(RTFSectionPropertiesTest, BreakKindsColumnsNumberingAndBorders) {
    const SectionCase cases[] = {
        {"the first section", 0, [](XPage&) {}, "\\sectd\\endnhere", nullptr},
        {"a page break", 2, [](XPage&) {}, "\\sectd\\sbkpage\\endnhere", nullptr},
        {"a column break", 3, [](XPage&) {}, "\\sectd\\sbkcol\\endnhere", nullptr},
        {"an unknown break kind", 9, [](XPage&) {}, "\\sectd\\endnhere", nullptr},
        {"one column with a column description", 0,
         [](XPage& p) { p.notEqualWidthColumns = 1, p.columnWidth[0] = 3000, p.spaceBetweenColumns = 100; },
         "\\cols1\\stextflow", nullptr},
        {"the default column spacing", 0, [](XPage& p) { p.columns = 3, p.spaceBetweenColumns = 720; },
         "\\cols3\\stextflow", nullptr},
        {"equal columns ignore their description", 0,
         [](XPage& p) { p.columns = 2, p.notEqualWidthColumns = 0, p.columnWidth[0] = 3000; }, nullptr, "\\colno"},
        {"more unequal columns than slots describe the slots", 0,
         [](XPage& p) {
             // The expected strings spell the slot count out as 45: \colno45 is the last column
             // described and \colno46 must not appear. A change of kColumnSlots needs both strings
             // changed too.
             p.columns = kColumnSlots + 2, p.notEqualWidthColumns = 1;
             for (std::int16_t& w : p.columnWidth) w = 700;
         },
         "\\colno45\\colw700\\stextflow", "\\colno46"},
        {"a column of width 0 is skipped", 0,
         [](XPage& p) { p.columns = 2, p.notEqualWidthColumns = 1, p.columnWidth[1] = 900; },
         "\\cols2\\colno2\\colw900\\stextflow", nullptr},
        {"continuous page numbers in an unknown format", 0,
         [](XPage& p) { p.pageNumber = XPageNumber{1, 3, 0, 0, 0, 1, 1}; }, "\\margbsxn1440\\pgncont<headers", nullptr},
        {"line numbers without distance or restart", 0,
         [](XPage& p) { p.lineNumber = XLineNumber{1, 1, 1, 0, 0}; }, "\\linemod1\\linestarts1<headers", nullptr},
        {"art page borders", 0,
         [](XPage& p) {
             // Both sides share art 12 but keep their own sizes, and the left border (24) is
             // written before the bottom one (16).
             p.borderType = 0x8 | 0x2, p.borderArt = 12, p.borderLeft.borderSize = 24, p.borderBottom.borderSize = 16;
         },
         "\\pgbrdrl<art 12 size 24>\\pgbrdrb<art 12 size 16><headers", nullptr},
        {"border options without a border", 0, [](XPage& p) { p.borderOptions = 0x82; }, nullptr, "\\pgbrdr"},
        {"justified vertically", 0, [](XPage& p) { p.textVerticalAlignment = 3; }, "\\vertalj<headers", nullptr},
    };
    for (const SectionCase& c : cases) {
        // A fresh harness and page for each row keep the words and settings of one case out of the
        // next.
        EmitterHarness harness;
        XPage page = plainPage();
        c.change(page);
        harness.emitter().writeSectionProps(page, c.breakKind);
        const std::string written = harness.taken();
        // A null piece means nothing to check, and std::string::find must not be given a null
        // pointer.
        if (c.present != nullptr) {
            EXPECT_NE(written.find(c.present), std::string::npos) << c.what << ": " << written;
        }
        if (c.absent != nullptr) {
            EXPECT_EQ(written.find(c.absent), std::string::npos) << c.what << ": " << written;
        }
        // Holds for every row, so a new row may not use several columns with a spacing that gets
        // written, as 400 is in the first test. Spacing 720, or any spacing with a single column,
        // writes no \colsx.
        EXPECT_EQ(written.find("\\colsx"), std::string::npos) << c.what << ": " << written;
    }
}

}  // namespace
}  // namespace rtftest
