#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "foundation/FieldMask.h"
#include "model/records/RecordTables.h"
#include "model/records/XHead.h"
#include "model/records/HeldRecords.h"
#include "model/records/character/XForm.h"
#include "model/records/paragraph/XRule.h"
#include "model/records/section/XPage.h"
#include "tests/model/records/RecordWalk.h"

namespace {

struct RecordCase {
    const RecordTable* table;
    void (*init)(void* record);
};

const RecordCase kRecords[] = {
    {&kXFormTable, [](void* r) { initXForm(static_cast<XForm*>(r)); }},
    {&kXRuleTable, [](void* r) { initXRule(static_cast<XRule*>(r)); }},
    {&kXPageTable, [](void* r) { initXPage(static_cast<XPage*>(r), 1); }},
    {&kXHeadTable, [](void* r) { initXHead(static_cast<XHead*>(r)); }},
    {&kXRowTable, [](void* r) { std::memset(r, 0, sizeof(XRow)); }},
    {&kXRowsTable, [](void* r) { initRecord(kXRowsTable, r); }},
};

// Changing any one field makes two records differ in that field alone; for a record with change bits,
// the change marking sets that field's bit alone. (The first byte of a member always belongs to a field,
// whatever the member is.)
TEST(RecordEquality, EachFieldTakesPartInTheComparison) {
    for (const auto& c : kRecords) {
        std::vector<unsigned char> a(c.table->size);
        c.init(a.data());
        EXPECT_TRUE(equalRecords(*c.table, a.data(), a.data())) << c.table->name;
        for (const FieldSpec& field : c.table->fields) {
            std::vector<unsigned char> base = a;
            if (field.countOffset >= 0) {  // a counted array's first item is in use
                const std::int16_t one = 1;
                std::memcpy(&base[static_cast<std::size_t>(field.countOffset)], &one, sizeof one);
            }
            std::vector<unsigned char> b = base;
            if (field.held != nullptr) {  // another number is not enough: the record it names must differ
                HeldCopy other(*field.held, HeldNumber{0});
                static_cast<unsigned char*>(other.data())[0] ^= 0x01;
                const HeldNumber number = other.hold();
                std::memcpy(&b[field.offset], &number, sizeof number);
            } else {
                b[field.offset] ^= 0x01;
            }
            EXPECT_FALSE(equalRecords(*c.table, base.data(), b.data())) << c.table->name << "." << field.name;
            EXPECT_EQ(recordwalk::firstDifference(*c.table, base.data(), b.data()).rfind(field.name, 0), 0u)
                << c.table->name << "." << field.name;
            if (field.bit == kAlways) continue;
            std::memset(b.data(), 0, 8);  // no change bit yet
            EXPECT_TRUE(markFieldChanges(*c.table, b.data(), base.data())) << field.name;
            for (int bit = 0; bit < 64; ++bit) {
                EXPECT_EQ(testMaskBit(b.data(), bit), bit == field.bit ? 1 : 0) << field.name << " bit " << bit;
            }
        }
    }
}

// Two fields changed at once, wherever they lie (in one word, in words of one block, in distant blocks,
// in the words past the last whole block): the marking sets their two bits and no other.
TEST(RecordEquality, TheChangeMarkingSetsTheBitsOfTwoFieldsChangedTogether) {
    for (const auto& c : kRecords) {
        std::vector<unsigned char> base(c.table->size);
        c.init(base.data());
        std::vector<const FieldSpec*> fields;
        for (const FieldSpec& field : c.table->fields) {
            if (field.bit == kAlways || field.held != nullptr) continue;
            if (field.countOffset >= 0) {  // a counted array's first item is in use
                const std::int16_t one = 1;
                std::memcpy(&base[static_cast<std::size_t>(field.countOffset)], &one, sizeof one);
            }
            fields.push_back(&field);
        }
        std::vector<unsigned char> b;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            for (std::size_t j = i + 1; j < fields.size(); ++j) {
                b = base;
                b[fields[i]->offset] ^= 0x01;
                b[fields[j]->offset] ^= 0x01;
                std::memset(b.data(), 0, 8);
                ASSERT_TRUE(markFieldChanges(*c.table, b.data(), base.data())) << fields[i]->name << "+" << fields[j]->name;
                for (int bit = 0; bit < 64; ++bit) {
                    const bool expected = bit == fields[i]->bit || bit == fields[j]->bit;
                    ASSERT_EQ(testMaskBit(b.data(), bit), expected ? 1 : 0)
                        << c.table->name << ": " << fields[i]->name << "+" << fields[j]->name << " bit " << bit;
                }
            }
        }
    }
}

// Bytes that no field owns never make two records differ.
TEST(RecordEquality, PaddingIsNeverCompared) {
    for (const auto& c : kRecords) {
        std::vector<unsigned char> a(c.table->size);
        c.init(a.data());
        std::vector<unsigned char> b = a;
        for (std::size_t offset : recordwalk::paddingBytes(*c.table)) b[offset] = 0xEE;
        EXPECT_TRUE(equalRecords(*c.table, a.data(), b.data())) << c.table->name;
    }
    // A padding byte deep inside the row set: between a cell's attributes and its width.
    static XRule a;
    initXRule(&a);
    static XRule b;
    b = a;
    auto* cell = reinterpret_cast<unsigned char*>(&b.rows.cells[64]);
    ASSERT_GT(offsetof(XRow, tcW), sizeof(std::int16_t));
    cell[sizeof(std::int16_t)] = 0xEE;
    EXPECT_TRUE(equalXRule(a, b));
    std::uint8_t mask[8] = {};
    std::memcpy(b.changeBits, mask, 8);
    EXPECT_FALSE(markFieldChanges(kXRuleTable, &b, &a));
}

TEST(RecordEquality, TheChangeMarkingOfARunSetsTheBitsOfWhatDiffers) {
    XForm previous;
    initXForm(&previous);
    XForm next = previous;
    next.txtSize = 120;
    EXPECT_TRUE(markFieldChanges(kXFormTable, &next, &previous));
    for (int bit = 0; bit < 64; ++bit) EXPECT_EQ(testMaskBit(&next, bit), bit == 11 ? 1 : 0) << bit;

    // It never clears a bit, and a record that differs nowhere is not changed.
    XForm same = previous;
    setMaskBit(&same, 50);
    EXPECT_FALSE(markFieldChanges(kXFormTable, &same, &previous));
    EXPECT_EQ(testMaskBit(&same, 50), 1);

    // Only the picture's address tells two pictures apart.
    XForm withPicture = previous;
    withPicture.picData = reinterpret_cast<CPicture*>(&same);
    EXPECT_TRUE(markFieldChanges(kXFormTable, &withPicture, &previous));
    EXPECT_EQ(testMaskBit(&withPicture, 24), 1);

    // The head fields carry no bit: a record that differs only in them is not marked.
    XForm moved = previous;
    moved.position = 40;
    moved.uniqueBits = 9;
    EXPECT_FALSE(markFieldChanges(kXFormTable, &moved, &previous));
}

// The items past an array's count are never stored: they make no difference, the items in use and the
// count itself do.
TEST(RecordEquality, CountedArraysCompareTheirItemsInUse) {
    struct Case {
        const char* what;
        void (*change)(XRule& rule);
        bool differs;
        int bit;  // the change bit the difference sets
    };
    const Case cases[] = {
        {"a stop past the count", [](XRule& r) { r.tabs.tab[64].tabIndent = 1; }, false, 44},
        {"a stop in use", [](XRule& r) { r.tabs.tab[0].tabIndent = 1; }, true, 44},
        {"the stop count", [](XRule& r) { r.tabs.tabs = 2; }, true, 44},
        {"a cell past the count", [](XRule& r) { r.rows.cells[64].tcW.w = 1; }, false, 45},
        {"a cell in use", [](XRule& r) { r.rows.cells[1].tcW.w = 1; }, true, 45},
        {"the cell count", [](XRule& r) { r.rows.rows = 3; }, true, 45},
        {"a column past the count", [](XRule& r) { r.rows.grid.columnRightPos[64] = 1; }, false, 45},
        {"a column in use", [](XRule& r) { r.rows.grid.columnRightPos[0] = 1; }, true, 45},
    };
    static XRule a;
    static XRule b;
    initXRule(&a);
    a.tabs.tabs = 1;
    a.tabs.tab[0] = {0, 0, 720, 0};
    a.rows.rows = 2;
    a.rows.grid.numOfColumns = 2;
    for (const Case& c : cases) {
        b = a;
        c.change(b);
        EXPECT_EQ(equalXRule(a, b), !c.differs) << c.what;
        EXPECT_EQ(equalXRows(a.rows, b.rows), c.bit != 45 || !c.differs) << c.what;
        std::memset(b.changeBits, 0, 8);
        EXPECT_EQ(markFieldChanges(kXRuleTable, &b, &a), c.differs) << c.what;
        EXPECT_EQ(testMaskBit(&b, c.bit), c.differs ? 1 : 0) << c.what;
    }
}

// A copy carries the record up to its last cell in use; the cells past the count keep what the copy
// held, and the two are the same bytes in use.
TEST(RecordEquality, ACopyOfAParagraphRecordLeavesTheCellsPastTheCountAlone) {
    static XRule source;
    static XRule copy;
    initXRule(&source);
    source.indentLeft = 720;
    source.rows.rows = 2;
    source.rows.cells[1].tcW.w = 3000;
    source.rows.cells[2].tcW.w = 4000;  // past the count
    std::memset(&copy, 0x5A, sizeof copy);
    copyXRule(&copy, &source);
    EXPECT_TRUE(sameBytesInUse(copy, source));
    EXPECT_TRUE(equalXRule(copy, source));
    EXPECT_EQ(copy.rows.cells[1].tcW.w, 3000);
    EXPECT_EQ(copy.rows.cells[2].gridSpan, 0x5A5A) << "a cell past the count is not copied";

    copy.rows.rows = 3;
    EXPECT_FALSE(sameBytesInUse(copy, source));
    copy.rows.rows = 2;
    copy.rows.cells[0].vmerge = 1;
    EXPECT_FALSE(sameBytesInUse(copy, source));
    source.rows.rows = 999;  // a count out of range covers the record, no further
    EXPECT_EQ(bytesInUse(source), offsetof(XRule, rows) + offsetof(XRows, cells) + sizeof source.rows.cells);
}

// A paragraph record whose bytes past its last cell in use lie on a page that cannot be read, as a copy
// leaves them (never set): a comparison that looked at them would stop the test.
class RuleBeforeAnUnreadablePage {
public:
    explicit RuleBeforeAnUnreadablePage(const XRule& source) {
        const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        const std::size_t used = bytesInUse(source);
        const std::size_t readable = (used + page - 1) / page * page;
        length = readable + (sizeof(XRule) + page - 1) / page * page;
        void* mapped = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED) throw std::runtime_error("no pages to map");
        pages = static_cast<unsigned char*>(mapped);
        if (mprotect(pages + readable, length - readable, PROT_NONE) != 0) {
            munmap(pages, length);
            throw std::runtime_error("the page past the record stays readable");
        }
        const std::size_t start = (readable - used) / alignof(XRule) * alignof(XRule);
        record = reinterpret_cast<XRule*>(pages + start);
        copyXRule(record, &source);
    }
    ~RuleBeforeAnUnreadablePage() { munmap(pages, length); }
    RuleBeforeAnUnreadablePage(const RuleBeforeAnUnreadablePage&) = delete;
    RuleBeforeAnUnreadablePage& operator=(const RuleBeforeAnUnreadablePage&) = delete;

    XRule& rule() { return *record; }

private:
    unsigned char* pages = nullptr;
    std::size_t length = 0;
    XRule* record = nullptr;
};

TEST(RecordEquality, AComparisonOfParagraphRecordsReadsNoCellPastTheCount) {
    static XRule source;
    initXRule(&source);
    source.rows.rows = 2;
    source.rows.cells[1].tcW = {kWidthTwips, 3000};
    RuleBeforeAnUnreadablePage previous(source);
    RuleBeforeAnUnreadablePage next(source);
    EXPECT_TRUE(equalXRule(next.rule(), previous.rule()));
    EXPECT_FALSE(markFieldChanges(kXRuleTable, &next.rule(), &previous.rule()));

    next.rule().rows.cells[1].tcW.w = 4000;
    EXPECT_FALSE(equalXRule(next.rule(), previous.rule()));
    EXPECT_TRUE(markFieldChanges(kXRuleTable, &next.rule(), &previous.rule()));
    EXPECT_EQ(testMaskBit(&next.rule(), 45), 1);
}

TEST(RecordEquality, ARecordFilledFieldByFieldEqualsItsCopy) {
    static XRule rule;
    initXRule(&rule);
    rule.justification = 3;
    rule.indentLeft = 720;
    rule.shading.patternTint = {65535, 0, 0};
    rule.level.ls = 2;
    std::strcpy(rule.level.font, "Symbol");
    rule.rows.rows = 2;
    rule.rows.cells[1].tcMar.left = {kWidthTwips, 108};
    static XRule copy;
    copyXRule(&copy, &rule);
    EXPECT_TRUE(equalXRule(copy, rule));

    XPage page;
    initXPage(&page, 0);
    page.columnWidth[11] = 100;
    XPage other;
    copyXPage(&other, &page);
    EXPECT_TRUE(equalXPage(page, other));
    EXPECT_TRUE(equalColumns(page, other));
    other.columnSpace[0] = 1;
    EXPECT_FALSE(equalColumns(page, other));

    XHead head;
    initXHead(&head);
    XHead headCopy;
    copyXHead(&headCopy, &head);
    EXPECT_TRUE(equalXHead(head, headCopy));
    headCopy.alignTablesRowByRow = 1;
    EXPECT_FALSE(equalXHead(head, headCopy));
}

struct EqualCase {
    const char* name;
    bool equal;
    bool expected;
};

TEST(RecordEquality, ValueAndSubRecordComparisons) {
    XField field{};
    XField otherField = field;
    otherField.fldData[511] = 'x';  // past the text's end, still part of the block
    XffData formField{};
    XffData otherFormField = formField;
    otherFormField.dd_listEntry[11][0] = 'a';
    XLevel level{};
    XLevel otherLevel = level;
    char16_t text[] = u"1.";
    otherLevel.text = text;
    XFrame frame{};
    XFrame otherFrame = frame;
    otherFrame.anchorLock = 1;
    WidthSpec width{kWidthTwips, 5000};
    WidthSpec sameWidth;
    std::memset(&sameWidth, 0xEE, sizeof sameWidth);  // other padding, same members
    sameWidth.type = kWidthTwips;
    sameWidth.w = 5000;
    HeightSpec height{kHeightExact, 300};
    HeightSpec sameHeight;
    std::memset(&sameHeight, 0xEE, sizeof sameHeight);
    sameHeight.h = kHeightExact;
    sameHeight.v = 300;

    const EqualCase cases[] = {
        {"black and 0:0:1", equalRGBColor(kBlack, RGBColor{0, 0, 1}), false},
        {"two whites", equalRGBColor(kWhite, RGBColor{65535, 65535, 65535}), true},
        {"borders of other spaces", equalBorderSpec(kDefaultBorder, BorderSpec{0, 0, kBlack, 1}), false},
        {"default shadings", equalShadingSpec(kDefaultShading, ShadingSpec{0, kWhite, kWhite}), true},
        {"shadings of other fills", equalShadingSpec(kDefaultShading, ShadingSpec{0, kWhite, kBlack}), false},
        {"revisions of other authors", equalRevisionMark(RevisionMark{1, 2, 3, 4}, RevisionMark{1, 2, 0, 4}), false},
        {"rectangles", equalLongRect(LongRect{1, 2, 3, 4}, LongRect{1, 2, 3, 4}), true},
        {"widths with other padding", equalWidthSpec(width, sameWidth), true},
        {"widths of other kinds", equalWidthSpec(width, WidthSpec{kWidthPercent, 5000}), false},
        {"heights with other padding", equalHeightSpec(height, sameHeight), true},
        {"heights of other values", equalHeightSpec(height, HeightSpec{kHeightExact, 301}), false},
        {"field data past its text", equalXField(field, otherField), false},
        {"form fields of another entry", equalXffData(formField, otherFormField), false},
        {"levels of other text pointers", equalXLevel(level, otherLevel), false},
        {"frames", equalXFrame(frame, otherFrame), false},
        {"cell styles", equalCellStyle(kDefaultCellStyle, XCellStyle{0, 0, 1, 2, 0, 0, 0, -1}), true},
        {"a text and a longer one", equalCString("abc", "abcd"), false},
        {"equal texts", equalCString("abc", "abc"), true},
        {"two empty texts", equalCString("", ""), true},
        {"a null and a text", equalCString(nullptr, ""), false},
        {"two nulls", equalCString(nullptr, nullptr), true},
    };
    for (const auto& c : cases) EXPECT_EQ(c.equal, c.expected) << c.name;
}

}  // namespace
