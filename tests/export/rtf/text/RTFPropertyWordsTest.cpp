// The property words that runs, paragraphs, cells and pages share: character and paragraph properties,
// borders, shading, frames, revision marks, colour and font numbers, and escaped names.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "export/rtf/fields/RTFRevisionWriter.h"
#include "export/rtf/head/RTFColorIndex.h"
#include "export/rtf/head/RTFFontNumber.h"
#include "export/rtf/head/RTFNameText.h"
#include "export/rtf/layout/RTFBorderWriter.h"
#include "export/rtf/layout/RTFFrameWriter.h"
#include "export/rtf/layout/RTFShadingWriter.h"
#include "export/rtf/text/RTFCharacterProperties.h"
#include "export/rtf/text/RTFParagraphProperties.h"
#include "model/params/ParamBlockTables.h"
#include "model/tables/XStyle.h"
#include "tests/export/rtf/RTFCaptureEmitter.h"

namespace rtftest {
namespace {

// Checks the writers that state a run or paragraph in full, and those for borders, shading,
// frames, revision marks, tabs, table numbers and names. The fixture supplies the emitter and the
// block with the document tables; a test writes a record, takes the text and compares it, mostly
// as a whole. Taking has to follow writing before the next case starts, because that case expects
// nothing left over. Run and paragraph cases alter a plain record, so the expected text shows
// where the change falls among the plain words.
class RTFPropertyWordsTest : public ::testing::Test, protected CaptureFixture {
protected:
    // The expected run texts rest on these values: language 1033, Arial, which is font 1 in the
    // table, and size 120, which is 120 / 5 = 24 half-points in \fs24. Changing one of them
    // changes the head of the run cases.
    XForm plainRun() const {
        XForm form{};
        initXForm(&form);
        form.txtLangVal = 1033;
        form.txtFontHAnsi = fontId("Arial");
        form.txtSize = 120;
        return form;
    }
    XRule plainParagraph() const {
        XRule rule{};
        initXRule(&rule);
        return rule;
    }
    // Writing and taking are one step here, so a case can't leave words in the emitter for the
    // next.
    std::string characterWords(const XForm& form) {
        writeRTFCharacterProperties(*emitter, block, form, true);
        return emitter->take();
    }
    std::string paragraphWords(const XRule& rule) {
        writeRTFParagraphProperties(*emitter, block, rule);
        return emitter->take();
    }
};

// The expected text is a std::string because most rows join it from a shared head at run time.
struct RunCase {
    const char* what;
    std::function<void(XForm&)> change;
    std::string expected;
};

// Kerning is stated even at 0 and the emphasis mark even when there is none, while full scale,
// position 0 and spacing 0 are left out. The face value 0x3FFFF sets the low 18 bits and 18 words
// follow, so a flag that lost its word would show.
TEST_F(RTFPropertyWordsTest, RunsStateEveryCharacterPropertyInItsOrder) {
    const std::string head = "\\ltrch\\lang1033\\f1\\fs24";
    const std::vector<RunCase> cases = {
        {"a plain run states kerning off", [](XForm&) {}, head + "\\kerning0\\accnone"},
        {"a character style", [](XForm& f) { f.styleTag = 3; }, "\\ltrch\\cs2\\lang1033\\f1\\fs24\\kerning0\\accnone"},
        {"size 240 is 48 half-points", [](XForm& f) { f.txtSize = 240; }, "\\ltrch\\lang1033\\f1\\fs48\\kerning0\\accnone"},
        {"full scale is left out, 80 % is not", [](XForm& f) { f.txtRate = 800; }, head + "\\charscalex80\\kerning0\\accnone"},
        {"lowered, spaced and kerned",
         [](XForm& f) {
             // The sign picks the lowering word and the number is written as 4. Spacing 20 below
             // goes out twice, as 20 / 5 = 4 in \expnd and as 20 in \expndtw.
             f.txtBase = -4;
             f.txtSpacing = 20;
             f.txtKern = 16;
         },
         head + "\\dn4\\expnd4\\expndtw20\\kerning16\\accnone"},
        {"every face flag, in the writing order", [](XForm& f) { f.txtFace = 0x3FFFF; },
         head + "\\kerning0\\accnone\\b\\i\\ul\\outl\\shad\\super\\sub\\strike\\caps\\embo\\impr\\scaps\\striked1\\v\\expnd1"
                "\\expnd-1\\ulw\\uldb"},
        {"an emphasis mark outside the table writes none", [](XForm& f) { f.txtFill = 9; }, head + "\\kerning0"},
        {"underline kinds, an unknown one single",
         [](XForm& f) {
             // An unknown kind still underlines the run, singly. The animation is set after it
             // here but written before it.
             f.underlineEffect = 99;
             f.blinkingEffect = 2;
         },
         head + "\\kerning0\\accnone\\animtext2\\ul"},
        {"a red text colour and underline colour", [](XForm& f) { f.txtFore = f.underlineColor = kRed; },
         head + "\\kerning0\\accnone\\ulc3\\cf3"},
        {"black text, the automatic colour and a white highlight write no colour",
         [](XForm& f) {
             // The writer of changes puts out \cf1 for black and a number for a white highlight;
             // here both are left out.
             f.txtFore = kBlack;
             f.underlineColor = kAutoColor;
             f.txtBack = kWhite;
         },
         head + "\\kerning0\\accnone"},
        {"a red highlight", [](XForm& f) { f.txtBack = kRed; }, head + "\\kerning0\\accnone\\highlight3"},
        {"a colour missing from the table writes nothing", [](XForm& f) { f.txtFore = RGBColor{1, 2, 3}; },
         head + "\\kerning0\\accnone"},
        {"Arabic text runs right to left in its character set",
         [](XForm& f) {
             // Hint 3 moves the run to its complex-script fields: language and font come from
             // txtLangCs and txtFontCs, and the 1033 and Arial of the plain run go unused.
             // Language 1025 gives character set 178.
             f.txtHint = 3;
             f.txtLangCs = 1025;
             f.txtFontCs = 0;
         },
         "\\rtlch\\lang1025\\f0\\fs24\\cchs178\\kerning0\\accnone"},
        {"a bordered, shaded, revised run",
         [](XForm& f) {
             f.borderType = 1;
             // Width, style, colour, space. The space of 0 writes no \brsp.
             f.border = BorderSpec{10, 1, kRed, 0};
             f.shadingType = 1;
             // Pattern, pattern colour, fill. A white fill is left out when there is no pattern,
             // but a tint names both colours, so it appears as \chcbpat2.
             f.shading = ShadingSpec{25, kRed, kWhite};
             f.revision = RevisionMark{0, 2, 1, 77};
             // Set last and written early, right after the language.
             f.noProof = 1;
         },
         "\\ltrch\\lang1033\\noproof\\f1\\fs24\\kerning0\\accnone\\chbrdr\\brdrs\\brdrcf3\\brdrw10\\chcbpat2\\chcfpat3\\chshdng50"
         "\\revised\\revauth1\\revdttm77"},
    };
    for (const RunCase& c : cases) {
        XForm form = plainRun();
        c.change(form);
        EXPECT_EQ(characterWords(form), c.expected) << c.what;
    }
}

// The hint chooses which of the run's font fields is looked up, and the result is the font's place
// in the table, not its id: Times is 0 and Arial 1.
TEST_F(RTFPropertyWordsTest, FontAndColourNumbersComeFromTheDocumentTables) {
    XForm form = plainRun();  // in Arial, its high-ANSI font, which hint 0 selects
    EXPECT_EQ(rtfFontNumber(form, block), 1);
    form.txtFontHAnsi = fontId("Times");
    EXPECT_EQ(rtfFontNumber(form, block), 0);
    form.txtHint = 4;  // the East Asian font
    form.txtFontEa = fontId("Arial");
    EXPECT_EQ(rtfFontNumber(form, block), 1);
    // A font id the table does not hold falls back to the language's font; without language tables, 0.
    form.txtFontEa = 0;
    EXPECT_EQ(rtfFontNumber(form, block), 0);
    EXPECT_EQ(rtfColorIndex(kRed, block), kRedIndex);
    // With -1 there is no number to write, and the colour word is left out, as in the border cases
    // that use kAutoColor.
    EXPECT_EQ(rtfColorIndex(kAutoColor, block), -1);
    EXPECT_EQ(rtfCharsetForLanguage(1049), 204);
    EXPECT_EQ(rtfCharsetForLanguage(1033), 0);
}

struct BorderCase {
    const char* what;
    BorderSpec border;
    std::string expected;
};

// Style 0x41 is the shadow flag 0x40 plus style 1, hence \brdrsh before \brdrs. Zero and -1
// suppress the whole border, colour and width included. The table ends at 28, and 29 is kept as a
// single line instead of being dropped.
TEST_F(RTFPropertyWordsTest, BordersWriteStyleColourWidthAndSpace) {
    const std::vector<BorderCase> cases = {
        {"style 0 is no border", {10, 0, kRed, 4}, ""},
        {"style -1 is no border", {10, -1, kRed, 4}, ""},
        {"a shadowed single line", {0, 0x41, kAutoColor, 0}, "\\brdrsh\\brdrs"},
        {"a double line in red with width and space", {15, 3, kRed, 4}, "\\brdrdb\\brdrcf3\\brdrw15\\brsp4"},
        {"the last style of the table", {0, 28, kAutoColor, 0}, "\\brdrinset"},
        {"a style past the table is a single line", {0, 29, kAutoColor, 0}, "\\brdrs"},
    };
    for (const BorderCase& c : cases) {
        writeRTFBorder(*emitter, block, c.border);
        EXPECT_EQ(emitter->take(), c.expected) << c.what;
    }
    // An art border: its art number and the size in points (eighths given).
    writeRTFArtBorder(*emitter, block, BorderSpec{24, 1, kRed, 2}, 7);
    // 24 / 8 = 3 gives the width. The art number takes the place of the style word, so style 1
    // writes no \brdrs.
    EXPECT_EQ(emitter->take(), "\\brdrart7\\brdrcf3\\brdrw3\\brsp2");
}

// words selects the vocabulary and is not owned. More than the prefix can differ: pattern 4 is
// \chbgfdiag on a run and \bgdkfdiag on a paragraph.
struct ShadingCase {
    const char* what;
    ShadingSpec shading;
    const ShadingWords* words;
    std::string expected;
};

// A pattern names both its colours, so that no reader mixes a light fill with a pattern colour it
// assumes; a solid shading is the colour that shows, written as the background.
TEST_F(RTFPropertyWordsTest, ShadingWritesTheColoursThatShow) {
    // Patterns 0 and 1 reduce to the fill. 1020 is solid, so the pattern colour moves to the
    // background word and the fill is dropped: red over white is \cbpat3. In a tint the automatic
    // colours have to become real numbers, black 1 for the pattern and white 2 for the fill.
    const std::vector<ShadingCase> cases = {
        {"no pattern: the fill only", {0, kRed, kRed}, &kCharacterShadingWords, "\\chcbpat3"},
        {"a white fill is left out", {0, kRed, kWhite}, &kCharacterShadingWords, ""},
        {"clear is no pattern", {1, kRed, kRed}, &kParagraphShadingWords, "\\cbpat3"},
        {"tint 25 is 50, on its white fill", {25, kRed, kWhite}, &kCharacterShadingWords, "\\chcbpat2\\chcfpat3\\chshdng50"},
        {"automatic colours of a tint show black on white", {70, kAutoColor, kAutoColor}, &kParagraphShadingWords,
         "\\cbpat2\\cfpat1\\shading500"},
        {"a light diagonal on a run", {4, kRed, kRed}, &kCharacterShadingWords, "\\chcbpat3\\chcfpat3\\chbgfdiag"},
        {"a dark diagonal on a paragraph", {4, kRed, kRed}, &kParagraphShadingWords, "\\cbpat3\\cfpat3\\bgdkfdiag"},
        {"solid red over white is a red background", {1020, kRed, kWhite}, &kParagraphShadingWords, "\\cbpat3"},
        {"solid in the automatic colour is black", {1020, kAutoColor, kRed}, &kCharacterShadingWords, "\\chcbpat1"},
        {"a cell's hatch", {2, kRed, kAutoColor}, &kCellShadingWords, "\\clcbpat2\\clcfpat3\\clbgdkhor"},
    };
    for (const ShadingCase& c : cases) {
        writeRTFShading(*emitter, c.shading, *c.words);
        EXPECT_EQ(emitter->take(), c.expected) << c.what;
    }
}

TEST_F(RTFPropertyWordsTest, RevisionMarksNameWhatWhoAndWhen) {
    // The second member is the type. Type 2 with author and date 0 writes a bare \revised, and
    // type 4 has no words.
    const std::pair<RevisionMark, std::string> cases[] = {
        {{0, 1, 2, 5}, "\\deleted\\revauthdel2\\revdttmdel5"},
        {{0, 2, 0, 0}, "\\revised"},
        {{0, 3, 1, 9}, "\\crauth1\\crauth1\\crdate9"},
        {{0, 4, 1, 9}, ""},
    };
    for (const auto& [revision, expected] : cases) {
        writeRTFRevision(*emitter, revision);
        EXPECT_EQ(emitter->take(), expected) << "type " << revision.type;
    }
}

struct ParagraphCase {
    const char* what;
    std::function<void(XRule&)> change;
    std::string expected;
};

TEST_F(RTFPropertyWordsTest, ParagraphsStateEveryPropertyInItsOrder) {
    // Kept apart from the spacing words because indents are written between the two. Borders come
    // before both, tabs, shading, frame and list after both.
    const std::string flow = "\\widctlpar\\ltrpar\\ql";
    const std::string spacing = "\\sb0\\sa0\\sl240\\slmult1";
    const std::vector<ParagraphCase> cases = {
        {"a plain paragraph", [](XRule&) {}, flow + spacing},
        {"without widow control", [](XRule& r) { r.widowControl = 0; }, "\\nowidctlpar\\ltrpar\\ql" + spacing},
        {"a hanging indent replaces the first-line indent",
         [](XRule& r) {
             r.indentLeft = 720;
             r.indentFirst = 360;
             // The hanging indent wins: the 360 vanishes and \fi-240 stands alone. The writer of
             // changes puts out both when both bits are set.
             r.indentHanging = 240;
             r.indentRightCh = 50;
         },
         flow + "\\li720\\fi-240\\curi50" + spacing},
        {"centred right to left", [](XRule& r) {
             r.direction = 1;
             r.justification = 1;
         },
         "\\widctlpar\\rtlpar\\qc" + spacing},
        {"space in line units and an exact line height",
         [](XRule& r) {
             r.spaceBefore = 6;
             // Unit -1 multiplies by 32, so 6 becomes 6 * 32 = 192. Unit 0 leaves the 120 below as
             // it is.
             r.spaceBeforeUnit = -1;
             r.spaceAfter = 120;
             r.spaceAfterUnit = 0;
             r.contextualSpacing = 1;
             r.leading = 300;
             // Unit 1 is an exact height, which RTF marks by a negative \sl; the field itself
             // stays positive.
             r.leadingUnit = 1;
         },
         flow + "\\sb192\\sa120\\sl-300\\slmult0\\contextualspace"},
        // The amount stays for readers that size no space themselves.
        {"automatic space before and after",
         [](XRule& r) {
             r.spaceBefore = r.spaceAfter = 100;
             r.spaceBeforeUnit = r.spaceAfterUnit = kAutomaticSpacingUnit;
         },
         flow + "\\sb100\\sbauto1\\sa100\\saauto1\\sl240\\slmult1"},
        {"a subdocument at outline level 2", [](XRule& r) { r.outlineLevelOrSubdocument = 258; },
         "\\widctlpar\\subdocument0\\outlinelevel1\\ltrpar\\ql" + spacing},
        {"borders in their writing order, then the box",
         [](XRule& r) {
             // 0x10 is the box, the other five flags switch the sides on. Sides lead the paragraph
             // here and \box follows them, the reverse of the writer of changes.
             r.borderType = 0x1 | 0x2 | 0x4 | 0x8 | 0x10 | 0x40;
             r.borderTop = r.borderLeft = r.borderBottom = r.borderRight = r.borderBetween = BorderSpec{0, 1, kAutoColor, 0};
         },
         "\\brdrt\\brdrs\\brdrl\\brdrs\\brdrb\\brdrs\\brdrr\\brdrs\\brdrbtw\\brdrs\\box" + flow + spacing},
        {"keeping and breaking", [](XRule& r) {
             // One assignment, but the words lie apart: the first three come before \widctlpar,
             // those for line numbers and hyphens after it.
             r.keepNext = r.keepLines = r.pageBreakBefore = r.suppressLineNumbers = r.suppressAutoHyphens = 1;
         },
         "\\keepn\\keep\\pagebb\\widctlpar\\noline\\hyphpar0\\ltrpar\\ql" + spacing},
        {"tabs with leaders, a bar tab and a list tab",
         [](XRule& r) {
             // The count has to agree with the entries filled below.
             r.tabs.tabs = 3;
             // A stop is written as alignment, leader, position: \tqr, \tldot, \tx1440. Type 5 in
             // the next stop has no alignment word and turns \tx into \tb instead.
             r.tabs.tab[0] = XTab{2, u'.', 1440, 0};
             r.tabs.tab[1] = XTab{5, u'-', 2880, 0};
             r.tabs.tab[2] = XTab{6, 0, 360, 0};
         },
         flow + spacing + "\\tqr\\tldot\\tx1440\\tlhyph\\tb2880\\jclisttab\\tx360"},
        {"shading, frame and list reference",
         [](XRule& r) {
             r.shadingType = 1;
             r.shading = ShadingSpec{0, kRed, kRed};
             r.frameType = 1;
             r.frame.width = 2000;
             // A negative distance changes the word, \posnegx in place of \posx, and the number
             // loses its sign.
             r.frame.horizPosDistance = -50;
             // Being a drop cap brings in \phcol and \pvpara, though no reference is set here.
             r.frame.dropcapType = 2;
             r.frame.dropcapLines = 3;
             r.level.ls = 4;
             r.level.ilvl = 1;
         },
         flow + spacing + "\\cbpat3\\absw2000\\phcol\\posnegx50\\pvpara\\dropcapt2\\dropcapli3\\ls4\\ilvl1"},
    };
    for (const ParagraphCase& c : cases) {
        XRule rule = plainParagraph();
        c.change(rule);
        EXPECT_EQ(paragraphWords(rule), c.expected) << c.what;
    }
}

// A paragraph whose style numbers its paragraphs but which is in no list (a list ended, or the
// paragraph end that closes the story) says so; a reader would number it through its style otherwise.
TEST_F(RTFPropertyWordsTest, AParagraphOutOfItsStylesListSaysSo) {
    // The ASSERT returns from this lambda alone, so after a failed allocation the style is missing
    // and the test still goes on.
    const auto addParagraphStyle = [this](std::int32_t listNumber) {
        XStyle* style = newXStyle();
        ASSERT_NE(style, nullptr);
        style->styleRule.level.ls = listNumber;
        addStyle(style, &block);
    };
    // Tags follow the order of adding, and the cases below name the styles by them.
    addParagraphStyle(3);  // style 1 numbers
    addParagraphStyle(0);  // style 2 does not
    const std::string plain = "\\widctlpar\\ltrpar\\ql\\sb0\\sa0\\sl240\\slmult1";
    // \ls0 needs both conditions: a style that numbers and a paragraph whose own list is 0. Tags
    // -1 and 9 find no style and count as not numbering.
    const struct {
        const char* what;
        std::int32_t styleTag;
        std::int32_t ls;
        std::string expected;
    } cases[] = {
        {"out of the numbering style's list", 1, 0, plain + "\\ls0"},
        {"in the numbering style's list", 1, 3, plain + "\\ls3\\ilvl0"},
        {"a style without a list", 2, 0, plain},
        {"no style", -1, 0, plain},
        {"a style the table does not hold", 9, 0, plain},
    };
    for (const auto& c : cases) {
        XRule rule = plainParagraph();
        rule.styleTag = c.styleTag;
        rule.level.ls = c.ls;
        EXPECT_EQ(paragraphWords(rule), c.expected) << c.what;
    }
}

TEST_F(RTFPropertyWordsTest, OnlyTheFirst65TabsAreWritten) {
    XTabs tabs{};
    tabs.tabs = 200;  // a count beyond the record's room
    // Positions 1 to 65 fill all the room, so the last stop allowed is known by its number.
    for (int i = 0; i < kMaxTabs; ++i) tabs.tab[i] = XTab{0, 0, static_cast<std::int16_t>(i + 1), 0};
    writeRTFTabStops(*emitter, tabs);
    const std::string words = emitter->take();
    EXPECT_NE(words.find("\\tx65"), std::string::npos);
    EXPECT_EQ(words.find("\\tx66"), std::string::npos);
}

TEST_F(RTFPropertyWordsTest, FramesWriteTheirPlaceWrappingAndDropCap) {
    XFrame frame{};
    // The next test has 1 for \phmrg and 2 for \phpg; 9 is neither, and the column is written.
    frame.horizPosFrameReference = 9;
    frame.horizPosDistance = 100;
    frame.horizPosTypeWithinFrame = 1;
    frame.vertPosFrameReference = 3;
    frame.vertPosDistance = -20;
    frame.vertPosTypeWithinFrame = 6;
    frame.txtWrapType = 1;
    frame.txtdistanceFromMainText = 144;
    frame.txtoverlay = 1;
    frame.txtPositionVertical = 2;
    frame.dropcapType = 1;
    frame.dropcapLines = 11;  // out of range: no line count
    frame.anchorLock = 1;
    writeRTFFrame(*emitter, frame);
    EXPECT_EQ(emitter->take(),
              "\\phcol\\posx100\\posxc\\pvpara\\posnegy20\\posyout\\nowrap\\dxfrtext144\\overlay\\posyout\\dropcapt1"
              "\\abslock");
}

// Placed by nothing, or vertically by the margin or the page, a drop cap would stand above its line:
// it is always placed by its own paragraph, and by its column unless the frame names another.
TEST_F(RTFPropertyWordsTest, ADropCapStandsBesideItsOwnParagraph) {
    // For a drop cap \pvpara replaces the vertical references 0, 1 and 2 alike, while \phcol
    // stands in just for a horizontal 0. The last two rows hold the other side: an ordinary frame
    // keeps its references, and with 0 in both writes nothing.
    const struct {
        const char* what;
        std::int16_t dropcapType, horizontal, vertical;
        const char* expected;
    } cases[] = {
        {"a drop cap placed by nothing", 1, 0, 0, "\\phcol\\pvpara\\dropcapt1\\dropcapli3"},
        {"a drop cap placed by the margin", 1, 0, 1, "\\phcol\\pvpara\\dropcapt1\\dropcapli3"},
        {"a margin drop cap placed by the page", 2, 2, 2, "\\phpg\\pvpara\\dropcapt2\\dropcapli3"},
        {"a frame that is no drop cap keeps its place", 0, 1, 1, "\\phmrg\\pvmrg"},
        {"a frame that is no drop cap, placed by nothing", 0, 0, 0, ""},
    };
    for (const auto& c : cases) {
        XFrame frame{};
        frame.dropcapType = c.dropcapType;
        // Without a drop cap the line count stays 0, so those rows test the placing words alone.
        frame.dropcapLines = c.dropcapType != 0 ? 3 : 0;
        frame.horizPosFrameReference = c.horizontal;
        frame.vertPosFrameReference = c.vertical;
        writeRTFFrame(*emitter, frame);
        EXPECT_EQ(emitter->take(), c.expected) << c.what;
    }
}

TEST(RTFNameTextTest, NamesAreEscapedSoAReaderTakesThemBackWhole) {
    const std::pair<std::string, std::string> utf8Cases[] = {
        {"Times New Roman", "Times New Roman"},
        {"A{b}\\c", "A\\{b\\}\\\\c"},
        {"Caf\xC3\xA9", "Caf\\u233?"},
        {"\xE4\xB8\xAD", "\\u20013?"},
        {"\xEF\xBC\xA1", "\\u-223?"},                          // U+FF21, above 32767: signed
        {"\xF0\x9F\x98\x80", "\\u-10179?\\u-8704?"},            // U+1F600 as its two halves
        {"bad\xFF", "bad\\u-3?"},                               // malformed: U+FFFD
        {"tab\there", "tab\\'09here"},
        {std::string("cut\0off", 7), "cut"},
    };
    // The view keeps the full length, zero byte included, so it is the function that ends the last
    // name at "cut".
    for (const auto& [name, expected] : utf8Cases) EXPECT_EQ(rtfEscapedName(std::string_view(name)), expected) << name;
    EXPECT_EQ(rtfEscapedName(std::u16string_view(u"\u05D0}x")), "\\u1488?\\}x");
    // The size passed along is what ends the read; a search for a terminator would run past the
    // array.
    const char field[4] = {'a', 'b', 'c', 'd'};  // no terminator inside its room
    EXPECT_EQ(rtfEscapedField(field, sizeof field), "abcd");
}

}  // namespace
}  // namespace rtftest
