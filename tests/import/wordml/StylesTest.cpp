// Styles as they reach the storage: the style table (indexes, links, flags and a table style's
// conditional parts as sub-styles) and the paragraphs and runs formatted through their styles' basedOn
// chains, the document defaults and the default styles.
#include <algorithm>
#include <memory>
#include <string>

#include "engine/export/parameters/StyleTableReader.h"
#include "import/wordml/styles/TStyleStack.h"
#include "import/wordml/styles/TStylesArray.h"
#include "model/tables/CStyleArray.h"
#include "tests/import/wordml/WordMLImportSupport.h"
#include "tests/package/ZipBuilder.h"

namespace wordmltest {
namespace {

constexpr std::int32_t kHeading1 = 2;
constexpr std::int32_t kHeading2 = 3;
constexpr std::int32_t kEmphasis = 5;

class StylesTest : public WordMLImportTest {
protected:
    // The stored style table, read back as the export side reads it.
    std::vector<StyleRecord> storedStyles() {
        table = std::make_unique<CStyleArray>();
        XParamBlock block{};
        block.styles = table.get();
        CStream documentElement(storage->rootStream(), "Zevozav", 0);
        readStyleTable(documentElement, block);
        std::vector<StyleRecord> styles;
        for (std::int32_t i = 1; i <= table->getCount(); ++i) styles.push_back(table->get(i));
        return styles;
    }
    // The records in force at a unit of the main story.
    const XForm& formAt(const storytest::LoadedStory& story, std::int32_t unit) {
        std::int32_t found = 0;
        for (std::int32_t i = 0; i + 1 < story.formCount; ++i)
            if (story.forms[i].position <= unit) found = i;
        return story.forms[found];
    }
    const XRule& ruleAt(const storytest::LoadedStory& story, std::int32_t unit) {
        std::int32_t found = 0;
        for (std::int32_t i = 0; i + 1 < story.ruleCount; ++i)
            if (story.rules[i].position <= unit) found = i;
        return story.rules[found];
    }
    static std::int32_t unitOf(const storytest::LoadedStory& story, const std::u16string& text) {
        return static_cast<std::int32_t>(story.textString().find(text));
    }

    std::unique_ptr<CStyleArray> table;
};

TEST_F(StylesTest, TheStyleTableKeepsEachIdentifierOnceWithItsLinks) {
    ASSERT_EQ(import(fixture("styles-chain.xml")), 0);
    const auto styles = storedStyles();
    ASSERT_EQ(styles.size(), 6u) << "a second \"normal\" and a style without identifier are dropped";
    const struct {
        const char* name;
        std::int16_t type;
        std::int16_t isDefault;
        std::int32_t base;
        std::int32_t next;
        std::int32_t bits;
    } expected[] = {
        {"Normal", 2, 1, -1, -1, 0},
        {"heading 1", 2, 0, 1, 1, 0},
        {"heading 2", 2, 0, kHeading1, -1, 0},
        {"Default Paragraph Font", 3, 1, -1, -1, 0x4},
        {"Emphasis", 3, 0, 4, -1, 0},
        {"Outline", 5, 0, -1, -1, 0},  // "list" is a numbering style; its basedOn names no style
    };
    for (std::size_t i = 0; i < styles.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_STREQ(styles[i]->styleName, expected[i].name);
        EXPECT_EQ(styles[i]->styleIndx, static_cast<std::int32_t>(i + 1));
        EXPECT_EQ(styles[i]->styleType, expected[i].type);
        EXPECT_EQ(styles[i]->styleFlag, expected[i].isDefault);
        EXPECT_EQ(styles[i]->styleBase, expected[i].base);
        EXPECT_EQ(styles[i]->styleNext, expected[i].next);
        EXPECT_EQ(styles[i]->styleBits, expected[i].bits);
        EXPECT_EQ(styles[i]->styleSubCount, 0);
    }
    EXPECT_EQ(styles[0]->styleRule.spaceAfter, 200) << "the style's own records are stored";
    EXPECT_EQ(styles[1]->styleForm.txtFace & kFaceBold, kFaceBold);
}

// Names as long as Word writes them, in any script, reach the style table whole; a longer one refuses the
// document with the name's start and the limit, never cut into another name.
TEST_F(StylesTest, LongStyleNamesArriveWholeOrRefuseTheDocument) {
    std::string cjk;
    for (int i = 0; i < 253; ++i) cjk += "\xE6\xA0\xB7";  // 253 units of 3 bytes each: Word's longest name
    const std::string latin(kStyleNameBytes - 1, 'n');
    const struct {
        const char* title;
        std::string name;
        bool kept;
    } cases[] = {
        {"253 CJK characters, 759 bytes", cjk, true},
        {"as many bytes as a name can hold", latin, true},
        {"one byte more", latin + "x", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const std::string styles = "<w:styles><w:style w:type=\"paragraph\" w:styleId=\"Long\"><w:name w:val=\"" +
                                   c.name + "\"/></w:style></w:styles>";
        const std::int16_t result = import(wordDocument("<w:p><w:pPr><w:pStyle w:val=\"Long\"/></w:pPr></w:p>", styles));
        if (c.kept) {
            ASSERT_EQ(result, 0);
            const auto stored = storedStyles();
            ASSERT_EQ(stored.size(), 1u);
            EXPECT_EQ(std::string(stored[0]->styleName), c.name);
        } else {
            ASSERT_EQ(result, result::kNullObject);
            ASSERT_NE(lastFailure->reason, nullptr);
            EXPECT_EQ(*lastFailure->reason, u"the style named \"nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn...\" has a name "
                                            u"longer than 767 bytes, the most a style name can hold");
        }
    }
}

TEST_F(StylesTest, ParagraphsAndRunsTakeTheirStyleChains) {
    ASSERT_EQ(import(fixture("styles-chain.xml")), 0);
    const auto main = story();
    ASSERT_NE(main, nullptr);
    const struct {
        const char16_t* text;
        std::int32_t paragraphStyle;
        std::int16_t spaceBefore;
        std::int16_t spaceAfter;
        std::int16_t keepNext;
        std::int32_t characterStyle;
        std::int16_t size;
        std::uint32_t faces;
    } cases[] = {
        // The default paragraph style formats a paragraph that names none, and leaves its tag.
        {u"Body", -1, 0, 200, 0, -1, 110, 0},
        {u"Head", kHeading1, 240, 200, 1, -1, 160, kFaceBold},
        // A character style's faces join those the paragraph style gave the run.
        {u"Stress", kHeading1, 240, 200, 1, kEmphasis, 160, kFaceBold | kFaceItalic},
        // Three styles deep: the nearest spacing after wins, the rest comes from farther up.
        {u"Sub", kHeading2, 240, 100, 1, -1, 160, kFaceBold},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(std::string(test.text, test.text + std::char_traits<char16_t>::length(test.text)));
        const std::int32_t unit = unitOf(*main, test.text);
        ASSERT_GE(unit, 0);
        const XRule& rule = ruleAt(*main, unit);
        const XForm& form = formAt(*main, unit);
        EXPECT_EQ(rule.styleTag, test.paragraphStyle);
        EXPECT_EQ(rule.spaceBefore, test.spaceBefore);
        EXPECT_EQ(rule.spaceAfter, test.spaceAfter);
        EXPECT_EQ(rule.keepNext, test.keepNext);
        EXPECT_EQ(form.styleTag, test.characterStyle);
        EXPECT_EQ(form.txtSize, test.size);
        EXPECT_EQ(form.txtFace & (kFaceBold | kFaceItalic), test.faces);
    }
}

// A basedOn chain that comes round stops at the first style met twice: the styles gathered before it
// still apply, and the file converts.
TEST_F(StylesTest, ABasedOnCycleKeepsWhatTheChainGathered) {
    const struct {
        const char* title;
        std::string styles;
    } cases[] = {
        {"a style based on itself",
         "<w:style w:type=\"paragraph\" w:styleId=\"A\"><w:basedOn w:val=\"a\"/>"
         "<w:pPr><w:spacing w:before=\"11\" w:after=\"22\"/><w:jc w:val=\"center\"/></w:pPr></w:style>"},
        {"two styles",
         "<w:style w:type=\"paragraph\" w:styleId=\"A\"><w:basedOn w:val=\"B\"/><w:pPr><w:spacing w:before=\"11\"/></w:pPr></w:style>"
         "<w:style w:type=\"paragraph\" w:styleId=\"B\"><w:basedOn w:val=\"A\"/>"
         "<w:pPr><w:spacing w:before=\"99\" w:after=\"22\"/><w:jc w:val=\"center\"/></w:pPr></w:style>"},
        {"three styles",
         "<w:style w:type=\"paragraph\" w:styleId=\"A\"><w:basedOn w:val=\"B\"/><w:pPr><w:spacing w:before=\"11\"/></w:pPr></w:style>"
         "<w:style w:type=\"paragraph\" w:styleId=\"B\"><w:basedOn w:val=\"C\"/><w:pPr><w:spacing w:after=\"22\"/></w:pPr></w:style>"
         "<w:style w:type=\"paragraph\" w:styleId=\"C\"><w:basedOn w:val=\"A\"/>"
         "<w:pPr><w:spacing w:before=\"77\" w:after=\"77\"/><w:jc w:val=\"center\"/></w:pPr></w:style>"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.title);
        const std::string body = "<w:p><w:pPr><w:pStyle w:val=\"A\"/></w:pPr><w:r><w:t>Round</w:t></w:r></w:p>";
        ASSERT_EQ(import(wordDocument(body, "<w:styles>" + test.styles + "</w:styles>")), 0);
        const auto main = story();
        ASSERT_NE(main, nullptr);
        const XRule& rule = ruleAt(*main, 0);
        EXPECT_EQ(rule.styleTag, 1);
        EXPECT_EQ(rule.spaceBefore, 11) << "the named style is nearest";
        EXPECT_EQ(rule.spaceAfter, 22);
        EXPECT_EQ(rule.justification, 1) << "the farthest style of the chain applies too";
    }
}

// Each chain is gathered once for the whole document: every later paragraph and run that names a style
// takes the same formatting from its chain as the first, whichever style of the chain it names first.
TEST_F(StylesTest, EveryUseOfAStyleTakesWhatItsChainGave) {
    const std::string styles =
        "<w:styles>"
        "<w:style w:type=\"paragraph\" w:styleId=\"P1\">"
        "<w:pPr><w:jc w:val=\"center\"/><w:spacing w:before=\"11\"/></w:pPr></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"P2\"><w:basedOn w:val=\"P1\"/>"
        "<w:pPr><w:spacing w:after=\"22\"/></w:pPr></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"P3\"><w:basedOn w:val=\"P2\"/>"
        "<w:pPr><w:spacing w:before=\"33\"/></w:pPr></w:style>"
        "<w:style w:type=\"character\" w:styleId=\"C1\"><w:rPr><w:b/><w:sz w:val=\"30\"/></w:rPr></w:style>"
        "<w:style w:type=\"character\" w:styleId=\"C2\"><w:basedOn w:val=\"C1\"/><w:rPr><w:i/></w:rPr></w:style>"
        "</w:styles>";
    const auto styled = [](const char* paragraphStyle, const char* text) {
        return std::string("<w:p><w:pPr><w:pStyle w:val=\"") + paragraphStyle +
               "\"/></w:pPr><w:r><w:rPr><w:rStyle w:val=\"C2\"/></w:rPr><w:t>" + text + "</w:t></w:r></w:p>";
    };
    // P2's chain is asked for before P3's, which holds it, and P3's is asked for again after both.
    const std::string body = styled("P2", "One") + styled("P3", "Two") + styled("P3", "Three") + styled("P2", "Four");
    ASSERT_EQ(import(wordDocument(body, styles)), 0);
    const auto main = story();
    ASSERT_NE(main, nullptr);
    const struct {
        const char16_t* text;
        std::int16_t spaceBefore;
    } cases[] = {{u"One", 11}, {u"Two", 33}, {u"Three", 33}, {u"Four", 11}};
    for (const auto& test : cases) {
        SCOPED_TRACE(std::string(test.text, test.text + std::char_traits<char16_t>::length(test.text)));
        const std::int32_t unit = unitOf(*main, test.text);
        ASSERT_GE(unit, 0);
        const XRule& rule = ruleAt(*main, unit);
        const XForm& form = formAt(*main, unit);
        EXPECT_EQ(rule.spaceBefore, test.spaceBefore);
        EXPECT_EQ(rule.spaceAfter, 22);
        EXPECT_EQ(rule.justification, 1) << "the farthest style of the chain";
        EXPECT_EQ(form.styleTag, 5);
        EXPECT_EQ(form.txtSize, 150);
        EXPECT_EQ(form.txtFace & (kFaceBold | kFaceItalic), kFaceBold | kFaceItalic);
    }
}

TEST_F(StylesTest, DocumentDefaultsStartEveryParagraph) {
    const std::string styles =
        "<w:styles><w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val=\"28\"/></w:rPr></w:rPrDefault>"
        "<w:pPrDefault><w:pPr><w:spacing w:after=\"120\"/></w:pPr></w:pPrDefault></w:docDefaults>"
        "<w:style w:type=\"paragraph\" w:styleId=\"Big\"><w:rPr><w:sz w:val=\"40\"/></w:rPr></w:style></w:styles>";
    const std::string body = "<w:p><w:r><w:t>Plain</w:t></w:r></w:p>"
                             "<w:p><w:pPr><w:pStyle w:val=\"Big\"/></w:pPr><w:r><w:t>Large</w:t></w:r></w:p>";
    ASSERT_EQ(import(wordDocument(body, styles)), 0);
    const auto main = story();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(formAt(*main, unitOf(*main, u"Plain")).txtSize, 140);
    EXPECT_EQ(ruleAt(*main, unitOf(*main, u"Plain")).spaceAfter, 120);
    EXPECT_EQ(formAt(*main, unitOf(*main, u"Large")).txtSize, 200);
    EXPECT_EQ(ruleAt(*main, unitOf(*main, u"Large")).spaceAfter, 120);
    EXPECT_EQ(storedStyles().size(), 1u) << "the defaults are no style of the table";
}

// Formatting is laid on as Word lays it: the document defaults, the table style, then the paragraph's
// own style (the default one when it names none), then its own properties. A style based on no other
// takes nothing from the default paragraph style.
TEST_F(StylesTest, AParagraphsOwnStyleStandsOverTheTableStyleAndAStyleBasedOnNoneSkipsTheDefault) {
    const std::string styles =
        "<w:styles><w:docDefaults><w:pPrDefault><w:pPr><w:spacing w:after=\"120\"/></w:pPr></w:pPrDefault></w:docDefaults>"
        "<w:style w:type=\"paragraph\" w:default=\"on\" w:styleId=\"Normal\"><w:pPr><w:spacing w:after=\"400\"/></w:pPr></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"Free\"><w:pPr><w:spacing w:before=\"50\"/></w:pPr></w:style>"
        "<w:style w:type=\"table\" w:styleId=\"Grid\"><w:pPr><w:spacing w:after=\"0\"/><w:jc w:val=\"center\"/></w:pPr>"
        "</w:style></w:styles>";
    const auto text = [](const char* words, const char* properties = "") {
        return "<w:p><w:pPr>" + std::string(properties) + "</w:pPr><w:r><w:t>" + words + "</w:t></w:r></w:p>";
    };
    const std::string body = text("Body") + text("Unbased", "<w:pStyle w:val=\"Free\"/>") +
                             "<w:tbl><w:tblPr><w:tblStyle w:val=\"Grid\"/></w:tblPr><w:tblGrid><w:gridCol w:w=\"2000\"/>"
                             "</w:tblGrid><w:tr><w:tc>" + text("Celled") + text("Free cell", "<w:pStyle w:val=\"Free\"/>") +
                             text("Direct", "<w:spacing w:after=\"77\"/>") + "</w:tc></w:tr></w:tbl><w:p/>";
    ASSERT_EQ(import(wordDocument(body, styles)), 0);
    const auto main = story();
    ASSERT_NE(main, nullptr);
    const std::vector<std::int32_t> tables = storyMarks("tableStory");
    ASSERT_EQ(tables.size(), 1u);
    const auto cells = tableStory(tables[0]);
    ASSERT_NE(cells, nullptr);
    const struct {
        const storytest::LoadedStory* story;
        const char16_t* text;
        std::int16_t spaceBefore;
        std::int16_t spaceAfter;
        std::int16_t justification;
    } cases[] = {
        {main.get(), u"Body", 0, 400, 0},
        {main.get(), u"Unbased", 50, 120, 0},
        {cells.get(), u"Celled", 0, 400, 1},
        {cells.get(), u"Free cell", 50, 0, 1},
        {cells.get(), u"Direct", 0, 77, 1},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(std::string(test.text, test.text + std::char_traits<char16_t>::length(test.text)));
        const std::int32_t unit = unitOf(*test.story, test.text);
        ASSERT_GE(unit, 0);
        const XRule& rule = ruleAt(*test.story, unit);
        EXPECT_EQ(rule.spaceBefore, test.spaceBefore);
        EXPECT_EQ(rule.spaceAfter, test.spaceAfter);
        EXPECT_EQ(rule.justification, test.justification);
    }
}

// Automatic space is none above a cell's first paragraph and below its last; between them it stays.
TEST_F(StylesTest, AutomaticSpaceIsNoneAtTheEdgesOfACell) {
    const std::string automatic =
        "<w:pPr><w:spacing w:before=\"100\" w:beforeAutospacing=\"1\" w:after=\"100\" w:afterAutospacing=\"1\"/></w:pPr>";
    const auto text = [&](const char* words) { return "<w:p>" + automatic + "<w:r><w:t>" + words + "</w:t></w:r></w:p>"; };
    const std::string body = "<w:tbl><w:tblGrid><w:gridCol w:w=\"2000\"/></w:tblGrid><w:tr><w:tc>" + text("Top") +
                             text("Middle") + text("Bottom") + "</w:tc></w:tr></w:tbl><w:p/>";
    ASSERT_EQ(import(wordDocument(body, "<w:styles/>")), 0);
    const std::vector<std::int32_t> tables = storyMarks("tableStory");
    ASSERT_EQ(tables.size(), 1u);
    const auto cells = tableStory(tables[0]);
    ASSERT_NE(cells, nullptr);
    const struct {
        const char16_t* text;
        std::int16_t beforeUnit;
        std::int16_t afterUnit;
    } cases[] = {{u"Top", 0, kAutomaticSpacingUnit}, {u"Middle", kAutomaticSpacingUnit, kAutomaticSpacingUnit},
                 {u"Bottom", kAutomaticSpacingUnit, 0}};
    for (const auto& test : cases) {
        SCOPED_TRACE(std::string(test.text, test.text + std::char_traits<char16_t>::length(test.text)));
        const XRule& rule = ruleAt(*cells, unitOf(*cells, test.text));
        EXPECT_EQ(rule.spaceBeforeUnit, test.beforeUnit);
        EXPECT_EQ(rule.spaceAfterUnit, test.afterUnit);
        if (test.beforeUnit == 0) {
            EXPECT_EQ(rule.spaceBefore, 0);
        }
        if (test.afterUnit == 0) {
            EXPECT_EQ(rule.spaceAfter, 0);
        }
    }
}

// A paragraph style that names a list instance numbers its paragraphs; the level that names the style
// back gives the style its indents. The instance number (5) and the definition's id (3) differ, so
// the style is tied through the instance.
TEST_F(StylesTest, AParagraphStyleThatNamesAListNumbersItsParagraphs) {
    const std::string styles =
        "<w:styles>"
        "<w:style w:type=\"paragraph\" w:styleId=\"Numbered\"><w:pPr><w:listPr><w:ilvl w:val=\"0\"/>"
        "<w:ilfo w:val=\"5\"/></w:listPr></w:pPr></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"Unnamed\"><w:pPr><w:listPr><w:ilvl w:val=\"1\"/>"
        "<w:ilfo w:val=\"5\"/></w:listPr><w:ind w:left=\"200\"/></w:pPr></w:style></w:styles>";
    const std::string lists =
        "<w:lists><w:listDef w:listDefId=\"3\">"
        "<w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/><w:nfc w:val=\"0\"/><w:lvlText w:val=\"%1.\"/>"
        "<w:pStyle w:val=\"Numbered\"/><w:pPr><w:ind w:left=\"1080\" w:hanging=\"360\"/></w:pPr></w:lvl>"
        "<w:lvl w:ilvl=\"1\"><w:start w:val=\"1\"/><w:nfc w:val=\"4\"/><w:lvlText w:val=\"%2)\"/>"
        "<w:pPr><w:ind w:left=\"1800\" w:hanging=\"360\"/></w:pPr></w:lvl></w:listDef>"
        "<w:list w:ilfo=\"5\"><w:ilst w:val=\"3\"/></w:list></w:lists>";
    const std::string body = "<w:p><w:pPr><w:pStyle w:val=\"Numbered\"/></w:pPr><w:r><w:t>First</w:t></w:r></w:p>"
                             "<w:p><w:r><w:t>Plain</w:t></w:r></w:p>"
                             "<w:p><w:pPr><w:pStyle w:val=\"Unnamed\"/></w:pPr><w:r><w:t>Inner</w:t></w:r></w:p>";
    ASSERT_EQ(import(wordDocument(body, styles + lists)), 0);

    const auto stored = storedStyles();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0]->styleRule.level.ls, 5);
    EXPECT_EQ(stored[0]->styleRule.indentLeft, 1080) << "the level that names the style gives its indents";
    EXPECT_EQ(stored[1]->styleRule.level.ls, 5);
    EXPECT_EQ(stored[1]->styleRule.indentLeft, 200) << "no level names this style: it keeps its own indent";

    const auto main = story();
    ASSERT_NE(main, nullptr);
    const struct {
        const char16_t* text;
        std::int32_t ls;
        std::int16_t ilvl;
        std::int32_t indentLeft;
    } cases[] = {
        {u"First", 5, 0, 1080},
        {u"Plain", 0, 0, 0},
        // The paragraph's level lays its indent over the style's.
        {u"Inner", 5, 1, 1800},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(std::string(test.text, test.text + std::char_traits<char16_t>::length(test.text)));
        const XRule& rule = ruleAt(*main, unitOf(*main, test.text));
        EXPECT_EQ(rule.level.ls, test.ls);
        EXPECT_EQ(rule.level.ilvl, test.ilvl);
        EXPECT_EQ(rule.indentLeft, test.indentLeft);
    }
}

// An identifier asked for before its style was added finds it afterwards; any spelling that differs
// only in case finds the first style of the identifier; the default style of a type is the first style
// of the type marked default that the sheet took, whatever was refused beside it.
TEST(StyleLookUpTest, FindsTheFirstStyleOfAnIdentifierAndTheFirstDefaultOfAType) {
    TStylesArray sheet;
    auto add = [&](const char* identifier, std::int16_t type = styletype::kParagraph, std::int16_t isDefault = 0) {
        auto style = std::make_unique<TStyle>(0);
        style->styleId = identifier;
        style->type = type;
        style->isDefault = isDefault;
        return sheet.appendStyle(style);
    };
    EXPECT_EQ(sheet.findStyle("Heading1"), nullptr);
    EXPECT_EQ(sheet.findStyle("heading1"), nullptr);
    EXPECT_EQ(sheet.defaultStyleId(styletype::kParagraph), nullptr);
    ASSERT_EQ(add("Normal"), 1);
    ASSERT_EQ(add("Heading1"), 1);
    EXPECT_EQ(add("HEADING1", styletype::kParagraph, 1), 0);  // the first style of an identifier wins
    EXPECT_EQ(add(""), 0);
    const struct {
        const char* asked;
        std::int32_t index;
    } cases[] = {{"Heading1", 2}, {"heading1", 2}, {"HEADING1", 2}, {"normal", 1}, {"Heading2", -1}, {"", -1}};
    for (int round = 0; round < 2; ++round) {
        for (const auto& c : cases) EXPECT_EQ(sheet.styleIndex(c.asked), c.index) << c.asked << " round " << round;
    }
    EXPECT_EQ(sheet.styleIndex(nullptr), -1);
    EXPECT_EQ(sheet.defaultStyleId(styletype::kParagraph), nullptr) << "a refused style is no default";
    ASSERT_EQ(add("Heading2", styletype::kParagraph, 1), 1);
    ASSERT_EQ(add("Emphasis", styletype::kCharacter, 1), 1);
    ASSERT_EQ(add("Body", styletype::kParagraph, 1), 1);
    EXPECT_EQ(sheet.styleIndex("Heading2"), 3);
    EXPECT_STREQ(sheet.defaultStyleId(styletype::kParagraph), "Heading2");
    EXPECT_STREQ(sheet.defaultStyleId(styletype::kCharacter), "Emphasis");
    EXPECT_EQ(sheet.defaultStyleId(styletype::kTable), nullptr);
    EXPECT_EQ(sheet.styleAt(5), sheet.findStyle("BODY"));
}

// The identifiers of a chain, farthest first, one blank between two.
std::string chainIds(const StyleChain& chain) {
    std::string ids;
    for (const TStyle* style : chain) ids += (ids.empty() ? "" : " ") + style->styleId;
    return ids;
}

std::int16_t addBasedOn(TStylesArray& sheet, const std::string& identifier, const std::string& basedOn) {
    auto style = std::make_unique<TStyle>(0);
    style->styleId = identifier;
    style->basedOn = basedOn;
    return sheet.appendStyle(style);
}

// A style's chain is gathered at the first question and kept: asked again, under any spelling, it is the
// same chain, read off the bases the first question found. A basedOn cycle keeps the styles gathered
// before it comes round. A style added later makes the sheet forget its chains, since a basedOn that
// named nothing may name the new style.
TEST(StyleChainTest, EachChainIsKeptUntilTheSheetGainsAStyle) {
    TStylesArray sheet;
    ASSERT_EQ(addBasedOn(sheet, "A", "B"), 1);
    ASSERT_EQ(addBasedOn(sheet, "B", "C"), 1);
    ASSERT_EQ(addBasedOn(sheet, "C", "a"), 1);
    ASSERT_EQ(addBasedOn(sheet, "Self", "self"), 1);
    ASSERT_EQ(addBasedOn(sheet, "Orphan", "Later"), 1);
    const struct {
        const char* asked;
        const char* chain;
    } cases[] = {{"A", "C B A"}, {"b", "A C B"}, {"Self", "Self"}, {"Orphan", "Orphan"}, {"Missing", ""}, {"", ""}};
    for (int round = 0; round < 2; ++round) {
        for (const auto& c : cases) {
            const StyleChain chain = sheet.chainOf(c.asked);
            EXPECT_EQ(chainIds(chain), c.chain) << c.asked << " round " << round;
            EXPECT_FALSE(chain.cut()) << c.asked;
        }
    }
    EXPECT_TRUE(sheet.chainOf(nullptr).empty());
    ASSERT_EQ(addBasedOn(sheet, "Later", ""), 1);
    EXPECT_EQ(chainIds(sheet.chainOf("Orphan")), "Later Orphan");
    EXPECT_EQ(chainIds(sheet.chainOf("A")), "C B A");
}

// A chain longer than the stack keeps its nearest styles and is marked cut, however often it is asked;
// one that comes round just as the stack is full lost nothing.
TEST(StyleChainTest, AChainPastTheCapacityKeepsItsNearestStyles) {
    constexpr int kFull = TStyleStack::kCapacity;
    const struct {
        const char* title;
        int length;
        bool round;  // the first style is based on the last
        bool cut;
    } cases[] = {
        {"as long as the stack", kFull, false, false},
        {"one longer", kFull + 1, false, true},
        {"far longer", 3 * kFull, false, true},
        {"a cycle as long as the stack", kFull, true, false},
        {"a cycle one longer", kFull + 1, true, true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.title);
        TStylesArray sheet;
        const auto id = [](int i) { return "S" + std::to_string(i); };
        for (int i = 0; i < test.length; ++i)
            ASSERT_EQ(addBasedOn(sheet, id(i), i > 0 ? id(i - 1) : test.round ? id(test.length - 1) : ""), 1);
        const std::string last = id(test.length - 1);
        for (int round = 0; round < 2; ++round) {
            const StyleChain chain = sheet.chainOf(last.c_str());
            EXPECT_EQ(chain.cut(), test.cut);
            ASSERT_EQ(chain.size(), std::min(test.length, kFull));
            EXPECT_EQ((*chain.begin())->styleId, id(test.length - std::min(test.length, kFull)));
            EXPECT_EQ((*(chain.end() - 1))->styleId, last) << "the named style comes last";
        }
    }
}

}  // namespace
}  // namespace wordmltest
