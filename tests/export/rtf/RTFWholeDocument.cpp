/*
 * Builds one document in which many RTF features meet: styles, multi-level lists, two page
 * layouts, a table within a table, a footnote, a comment and non-ASCII names. The stories are
 * plain data whose runs each carry a function that fills the records, built by wrapping one change
 * around another, with the outer one applied last. Stories and document tables meet only through
 * numbers, namely style numbers, list numbers and story marks, so a number changed on one side has
 * to be changed on the other.
 */
#include "tests/export/rtf/RTFWholeDocument.h"

#include <cstdio>
#include <vector>

#include "foundation/FieldMask.h"
#include "model/params/ParamBlockTables.h"
#include "model/records/ValueRecords.h"
#include "model/story/StoryKinds.h"
#include "model/tables/CFontArray.h"
#include "tests/export/rtf/head/RTFListRecords.h"

namespace rtftest {
namespace {

using Change = std::function<void(XParamBlock&)>;

// Style numbers of the style sheet.
constexpr std::int32_t kNormal = 1;
// The style numbers serve twice: as styleIndx when styleSheet defines a style, and as the styleTag
// by which runs and table rows refer to it.
constexpr std::int32_t kHeading1 = 2;
constexpr std::int32_t kHeading2 = 3;
constexpr std::int32_t kTableGrid = 4;
constexpr std::int32_t kStrong = 5;

// List numbers of the paragraphs: the numbered list, the bulleted list, the numbered list restarted.
constexpr std::int32_t kNumbered = 1;
constexpr std::int32_t kBulleted = 2;
constexpr std::int32_t kRestarted = 3;

// Travels as the data of the section break code that closes the first section.
constexpr std::int16_t kPageBreakSection = 2;

// Letter, portrait, one column, header 1.
void firstSection(XParamBlock& b) {
    // Page measures are in twips, 1440 to the inch: 12240 is 8.5 inches and 15840 is 11.
    b.page.pageWidth = 12240;
    b.page.pageHeight = 15840;
    // Matches the mark of the story "Header one"; the second section refers to mark 2 in the same
    // way.
    b.page.defaultHeaderRef = 1;
}

// A4, landscape, two columns, header 2.
void secondSection(XParamBlock& b) {
    // The width is the longer side here, so the sizes are already turned and agree with the
    // orientation below.
    b.page.pageWidth = 16838;
    b.page.pageHeight = 11906;
    b.page.orientation = 1;
    b.page.columns = 2;
    b.page.spaceBetweenColumns = 720;
    b.page.defaultHeaderRef = 2;
}

// A run in the plain format, then the change.
Run plainRun(const std::u16string& units, Change change = nullptr) {
    // The plain format goes in first, so that the change can override any part of it.
    return Run{units, [change](XParamBlock& b) {
                   plain(b);
                   if (change) change(b);
               }};
}

// A one-unit control code run with its data, in the plain format, then the change.
Run plainCode(char16_t unit, std::int32_t data = 0, Change change = nullptr) {
    // The anchor fields are set inside the change, after the plain format, and the caller's own
    // change comes last.
    return plainRun(std::u16string(1, unit), [unit, data, change](XParamBlock& b) {
        b.form.txtType = storycode::anchor(unit, 0);
        b.form.txtData = data;
        if (change) change(b);
    });
}

// The runs of one section.
std::vector<Run> inSection(std::vector<Run> runs, void (*section)(XParamBlock&)) {
    for (Run& each : runs) {
        // The old function is copied out before it is replaced, because the new one calls it.
        // Every run passed in must have a records function, since calling an empty one throws;
        // plainRun supplies one even without a change.
        Change records = each.records;
        each.records = [records, section](XParamBlock& b) {
            records(b);
            section(b);
        };
    }
    return runs;
}

Change paragraphStyle(std::int32_t style) {
    return [style](XParamBlock& b) { b.rule.styleTag = style; };
}

// A list paragraph: the list number, the level and the number text the engine worked out.
Change listItem(std::int32_t list, std::int16_t level, const char16_t* number) {
    // Only the pointer to the number text is kept, so the text must outlive the run; the callers
    // pass string literals.
    return [list, level, number](XParamBlock& b) {
        b.rule.styleTag = kNormal;
        b.rule.level.ls = list;
        b.rule.level.ilvl = level;
        b.rule.level.text = const_cast<char16_t*>(number);
        b.rule.level.textLength = static_cast<std::uint32_t>(std::char_traits<char16_t>::length(number));
        // Each level moves in by 720 twips: level 0 stands at 720 and level 2 at 2160. The list
        // definitions in lists use the same indents.
        b.rule.indentLeft = 720 * (level + 1);
        b.rule.indentHanging = 360;
    };
}

// A row of cells of equal width, the given right edges, formatted by the table style.
using Edges = std::vector<std::int16_t>;

// Edges must rise from left to right and fit the fixed arrays of the record. Widths are the
// differences between neighbours, so 4000 and 8000 give two cells of 4000.
void row(XRows& rows, const Edges& edges) {
    rows.styleTag = kTableGrid;
    rows.rows = static_cast<std::int16_t>(edges.size());
    rows.grid.numOfColumns = rows.rows;
    std::int16_t left = 0;
    int i = 0;
    for (std::int16_t edge : edges) {
        rows.grid.columnRightPos[i] = edge;
        // The default replaces the whole cell, so it has to come before the width.
        rows.cells[i] = kDefaultCell;
        rows.cells[i].tcW = WidthSpec{kWidthTwips, static_cast<std::int16_t>(edge - left)};
        left = edge;
        ++i;
    }
    // By now left holds the last edge, which is the width of the whole table.
    rows.tblW = WidthSpec{kWidthTwips, left};
}

// Runs inside a table cell.
Run inCell(Run inner, const Edges& edges, bool rowEnd = false) {
    // Every run in a cell carries the full row definition, not just the one that ends the row. The
    // edges are captured by value, because the caller's vectors are gone by the time the records
    // are filled.
    Change records = inner.records;
    inner.records = [records, edges, rowEnd](XParamBlock& b) {
        records(b);
        b.rule.cellOfRow = 1;
        b.rule.lastCellOfRow = rowEnd ? 1 : 0;
        row(b.rule.rows, edges);
    };
    return inner;
}

// A cell's last text and its end mark.
Run cellEnd(const std::u16string& units, const Edges& edges) {
    return inCell(plainRun(units + u'\x10'), edges);
}

// The mark that ends a row, after its last cell's own end mark; it carries the row's definition.
Run rowEnd(const Edges& edges) {
    // The unit is the same as at the end of a cell; only lastCellOfRow tells the two apart.
    return inCell(plainRun(u"\x10"), edges, true);
}

std::vector<Story> tables() {
    const Edges outer = {4000, 8000};
    const Edges inner = {1800, 3600};
    // After the runs come type, mark and number of rows. The marks are how tables are found: the
    // main story's table code carries 7, and a code inside cell B1 carries 8, which makes the
    // second table a nested one.
    return {
        // Two rows; the second cell of the first row holds table 8 after a paragraph of its own.
        Story{10,
              {cellEnd(u"A1", outer), inCell(plainRun(u"B1\r"), outer), inCell(plainCode(storycode::kTable, 8), outer),
               cellEnd(u"", outer), rowEnd(outer), cellEnd(u"A2", outer), cellEnd(u"B2", outer), rowEnd(outer)},
              0,
              7,
              2},
        Story{10, {cellEnd(u"N1", inner), cellEnd(u"N2", inner), rowEnd(inner)}, 0, 8, 1},
    };
}

std::vector<Story> sideStories() {
    // Both headers have type 1 and are told apart by their marks, 1 and 2, which the sections name
    // in defaultHeaderRef. The footnote and the remark have no mark; the main story holds one
    // reference code for each.
    return {
        Story{2, {plainRun(u"Header one\r", paragraphStyle(kNormal))}, 1, 1},
        Story{2, {plainRun(u"Header two\r", paragraphStyle(kNormal))}, 1, 2},
        Story{7, {plainCode(storycode::kFootnoteMark), plainRun(u" A footnote.")}},
        Story{5, {plainRun(u"A remark.")}},
    };
}

Story mainStory() {
    // The number texts are fixed here, not worked out, so they have to agree with the definitions
    // in lists: "Again" shows "1." because its list number starts over.
    static const char16_t* const kOne = u"1.";
    static const char16_t* const kTwo = u"2.";
    std::vector<Run> first = {
        plainRun(u"Report\r", paragraphStyle(kHeading1)),
        plainRun(u"Body with a note", paragraphStyle(kNormal)),
        plainCode(storycode::kFootnoteReference, 0, paragraphStyle(kNormal)),
        plainRun(u" and a ", paragraphStyle(kNormal)),
        plainRun(u"strong", [](XParamBlock& b) {
            // This change takes the place of paragraphStyle, so it must set the paragraph style
            // too. Bold is given in the run itself besides the character style.
            b.rule.styleTag = kNormal;
            b.form.styleTag = kStrong;
            b.form.txtFace = kFaceBold;
        }),
        plainRun(u" remark", paragraphStyle(kNormal)),
        plainCode(storycode::kComment, 0, paragraphStyle(kNormal)),
        plainRun(u".\r", paragraphStyle(kNormal)),
        plainRun(u"Numbers\r", paragraphStyle(kHeading2)),
        plainRun(u"One\r", listItem(kNumbered, 0, kOne)),
        plainRun(u"Sub a\r", listItem(kNumbered, 1, u"a)")),
        plainRun(u"Sub b\r", listItem(kNumbered, 1, u"b)")),
        plainRun(u"Deep\r", listItem(kNumbered, 2, u"i.")),
        plainRun(u"Two\r", listItem(kNumbered, 0, kTwo)),
        plainRun(u"Dot\r", listItem(kBulleted, 0, u"\u2022")),
        plainRun(u"Circle\r", listItem(kBulleted, 1, u"o")),
        plainRun(u"Square\r", listItem(kBulleted, 2, u"\u25AA")),
        plainRun(u"Again\r", listItem(kRestarted, 0, kOne)),
        plainCode(storycode::kTable, 7, paragraphStyle(kNormal)),
        plainRun(u"After the table.\r", paragraphStyle(kNormal)),
        plainCode(storycode::kSectionBreak, kPageBreakSection, paragraphStyle(kNormal)),
    };
    std::vector<Run> second = {
        plainRun(u"Second section, in two columns.\r", paragraphStyle(kNormal)),
        plainRun(u"The end.\r", paragraphStyle(kNormal)),
    };
    // The section break is the last run of the first part, so it carries the page record of the
    // section it ends.
    std::vector<Run> runs = inSection(first, firstSection);
    for (Run& each : inSection(second, secondSection)) runs.push_back(std::move(each));
    return Story{11, runs};
}

// A style of the kind and number; styleSheet hands it to the block's table once it is set up, since
// the table keeps what it is given packed.
XStyle& namedStyle(std::int16_t kind, std::int32_t number, const char* name, std::int32_t base) {
    // The style is allocated here and handed out by reference; styleSheet passes it to addStyle
    // once it is filled.
    XStyle* style = newXStyle();
    initXForm(&style->styleForm);
    initXRule(&style->styleRule);
    style->styleType = kind;
    style->styleIndx = number;
    style->styleBase = base;
    // Paragraph styles, kind 2, are followed by Normal; for other kinds -1 names no style.
    style->styleNext = kind == 2 ? kNormal : -1;
    style->styleLink = -1;
    std::snprintf(style->styleName, sizeof style->styleName, "%s", name);
    return *style;
}

// A value in a style goes together with its bit in changeBits, which marks the property as stated
// by the style itself. Setting the one without the other would leave the two at odds.
void changeFace(XForm& form, std::uint32_t face) {
    form.txtFace = face;
    setMaskBit(form.changeBits, 13);
}

// Sizes are in tenths, so the 120 of Normal means 12.
void changeSize(XForm& form, std::int16_t tenths) {
    form.txtSize = tenths;
    setMaskBit(form.changeBits, 11);
}

void styleSheet(XParamBlock& b) {
    XStyle& normal = namedStyle(2, kNormal, "Normal", -1);
    // Looks the font up by name, so the fonts must have been added to the block before.
    normal.styleForm.txtFontHAnsi = b.fonts->findByName("Liberation Serif");
    setMaskBit(normal.styleForm.changeBits, 7);
    changeSize(normal.styleForm, 120);
    XStyle& heading1 = namedStyle(2, kHeading1, "heading 1", kNormal);
    changeFace(heading1.styleForm, kFaceBold);
    changeSize(heading1.styleForm, 160);
    heading1.styleRule.keepNext = 1;
    setMaskBit(heading1.styleRule.changeBits, 27);
    heading1.styleRule.outlineLevelOrSubdocument = 1;
    setMaskBit(heading1.styleRule.changeBits, 26);
    XStyle& heading2 = namedStyle(2, kHeading2, "heading 2", kHeading1);
    // The face is a single value that replaces the inherited one, so bold is stated again beside
    // italic. Keeping with the next paragraph is not stated here and is left to the base, heading
    // 1.
    changeFace(heading2.styleForm, kFaceBold | kFaceItalic);
    changeSize(heading2.styleForm, 140);
    heading2.styleRule.outlineLevelOrSubdocument = 2;
    setMaskBit(heading2.styleRule.changeBits, 26);
    XStyle& grid = namedStyle(4, kTableGrid, "Table Grid", kNormal);
    grid.styleRule.rows.tblBorders.top = BorderSpec{10, 1, kBlack, 0};
    grid.styleRule.rows.tblBorders.bottom = BorderSpec{10, 1, kBlack, 0};
    // Two masks are involved: bits 12 and 14 mark the borders within the row record, and bit 45
    // marks the row record within the paragraph rule.
    setMaskBit(grid.styleRule.rows.changeBits, 12);
    setMaskBit(grid.styleRule.rows.changeBits, 14);
    setMaskBit(grid.styleRule.changeBits, 45);
    XStyle* header = newXStyle();
    header->styleAttr = 1;
    changeFace(header->styleForm, kFaceBold);
    // Attached before grid is added below, because changes made after that would not reach the
    // packed copy.
    grid.subStyles[grid.styleSubCount++] = header;
    XStyle& strong = namedStyle(3, kStrong, "Strong", -1);
    changeFace(strong.styleForm, kFaceBold);
    // Added only when all fields and bits are set, and in an order that puts every base before the
    // styles built on it.
    for (XStyle* style : {&normal, &heading1, &heading2, &grid, &strong}) addStyle(style, &b);
}

// The numbered list "1.", "a)", "i." and the bulleted list, each of three levels used; the restart is
// a second list number of the numbered list that starts its first level again.
void lists(XParamBlock& b) {
    XListDef* definitions = addListDefinitions(b, 2);
    // In the text, %1 to %3 stand for the number of that level, so "%2)" on the second level shows
    // as "a)". Bullets have no placeholder, only the character itself.
    const struct {
        std::int16_t format;
        const char16_t* text;
    } numbered[] = {{0, u"%1."}, {4, u"%2)"}, {2, u"%3."}}, bulleted[] = {{23, u"\u2022"}, {23, u"o"}, {23, u"\u25AA"}};
    definitions[0].listDefId = 1;
    definitions[0].listId = 1001;
    definitions[0].listTemplateId = 2001;
    std::snprintf(definitions[0].listName, sizeof definitions[0].listName, "%s", "Numbers");
    definitions[1].listDefId = 2;
    definitions[1].listId = 1002;
    definitions[1].listTemplateId = 2002;
    std::snprintf(definitions[1].listName, sizeof definitions[1].listName, "%s", "Bullets");
    for (int list = 0; list < 2; ++list) {
        for (int level = 0; level < kListLevels; ++level) {
            // The edit object is kept in a named variable because each refers to what it gives
            // access to, and is used until the end of the pass.
            auto eachEdit = editDefinitionLevel(definitions[list], level);
            XListLevel& each = *eachEdit;
            initXForm(&each.levelForm);
            initXRule(&each.levelRule);
            each.levelStartAt = 1;
            each.levelFollow = 9;
            each.levelRule.indentLeft = 720 * (level + 1);
            each.levelRule.indentHanging = 360;
            // Bits 4 and 10 mark the two indents set above as stated by the level.
            setMaskBit(each.levelRule.changeBits, 4);
            setMaskBit(each.levelRule.changeBits, 10);
            // Deeper levels keep their start value and indents but get no format or text. The
            // check also guards the lookup below, as both arrays have three entries.
            if (level >= 3) continue;
            const auto& used = list == 0 ? numbered[level] : bulleted[level];
            each.levelNfc = each.levelNfcn = used.format;
            setLevelText(each, used.text);
        }
    }
    XListOvr* overrides = addListOverrides(b, 3);
    // The first field names a definition by its listDefId and the second is the list number that
    // paragraphs carry. Numbers 1 and 3 share definition 1, which is how the restarted list looks
    // like the first but counts on its own.
    overrides[0] = XListOvr{1, kNumbered, 0, {}, {}};
    overrides[1] = XListOvr{2, kBulleted, 0, {}, {}};
    // Numbering again from 1, as a list number with a start value on its first level.
    overrides[2] = XListOvr{1, kRestarted, 1, {1}, {}};
}

// Order matters: the fonts are added and numbered before styleSheet, which looks one of them up.
void documentTables(XParamBlock& b) {
    for (const RGBColor& color : {kBlack, kWhite}) addColor(&color, &b);
    for (const char* name : {"Liberation Serif", "Liberation Sans"}) addFontByName(name, &b);
    numberFonts(&b);
    addAuthor("Zo\xC3\xAB", &b);
    styleSheet(b);
    lists(b);
    // The texts are given as UTF-8 bytes, C3 A9 being one accented letter, so the result does not
    // depend on the source file's encoding.
    std::snprintf(b.head.originalTitle, sizeof b.head.originalTitle, "%s", "Rapport d'\xC3\xA9t\xC3\xA9");
    std::snprintf(b.head.originalAuthor, sizeof b.head.originalAuthor, "%s", "Zo\xC3\xAB \xC3\x85ngstr\xC3\xB6m");
}

}  // namespace

// documentTables is handed over as a function and not called here, so the tables are filled only
// when it is given a block. The stories that are fetched by mark go last, apart from the side
// stories.
FeatureDocument wholeDocument() {
    return {"whole-document", sideStories(), mainStory(), documentTables, tables()};
}

}  // namespace rtftest
