/*
 * Reads run elements from a fixture with readXForm, each on top of a copy of one previous run, and
 * compares the whole record. Expected records are therefore built as the previous run plus the
 * fields the element stores. Field data and form-field data are held outside the record, which
 * only names them, so the tests change them through the formsample helpers: copy, change, hold
 * again. The later tests cover counts and texts larger than the record can take, and failures.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/CFail.h"
#include "model/records/ChangeMask.h"
#include "model/records/RecordTables.h"
#include "model/records/character/XFormReader.h"
#include "tests/model/records/RecordWalk.h"
#include "tests/model/records/character/XFormSamples.h"
#include "tests/model/storage/StorageTestSupport.h"

namespace {

class XFormReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        initXForm(&previous);
        // Values the fixture's runs are expected to leave alone, spread over a plain field, both
        // held records and the cell style, so that a reset in one of these places is noticed.
        previous.txtRate = 555;
        formsample::changeField(previous, [](XField& field) {
            field.dirty = 1;
            std::strcpy(field.fldData, "old code");
        });
        // Entries 0 and 2 are filled and entry 1 is not, so a test can tell a replaced entry from
        // a kept one.
        formsample::changeFormFieldData(previous, [](XffData& data) {
            std::strcpy(data.dd_listEntry[0], "previous 0");
            std::strcpy(data.dd_listEntry[2], "previous 2");
        });
        previous.cellStyle.value1 = 9;
    }

    // The run element read on top of a copy of the previous run.
    XForm readRun(const char* name) {
        CStream element(runs.root(), name, 0);
        XForm form = previous;
        EXPECT_EQ(readXForm(&element, &form), 0) << name;
        return form;
    }

    void expectEqual(const XForm& actual, const XForm& expected) {
        EXPECT_TRUE(equalXForm(actual, expected)) << recordwalk::firstDifference(kXFormTable, &actual, &expected);
    }

    storagetest::FileStorage runs = storagetest::fixture("xform-runs.xml");
    XForm previous;
};

TEST_F(XFormReaderTest, AHeadOnlyRunIsThePreviousRunWithANewHead) {
    XForm expected = previous;
    setChangeMaskNumber(expected.changeBits, 128);
    expected.uniqueBits = -7;
    expected.position = 42;
    expectEqual(readRun("HeadOnly"), expected);
}

TEST_F(XFormReaderTest, EveryKeyAndChildFillsItsFieldAndAMissingEntryKeepsItsValue) {
    XForm expected = previous;
    std::memset(expected.changeBits, 0xFF, sizeof expected.changeBits);
    expected.uniqueBits = 3;
    expected.position = 100;
    expected.styleTag = -1;
    expected.txtCode = -5;
    expected.txtLangVal = 1031;
    expected.txtFontEa = 5;
    expected.txtSize = -24;
    // Above 2147483647, so a reader that went through a signed 32-bit number would spoil it.
    expected.txtFace = 3000000000u;
    expected.txtFore = {65535, 0, 32768};
    expected.picRect = {-1, -2, -3, -4};
    expected.border = {-4, -1, {1, 2, 3}, -5};
    expected.shading = {-2, {1, 2, 3}, {4, 5, 6}};
    expected.revision = {-9, -1, -2, -1234567};
    expected.fieldType = 5;
    formsample::changeField(expected, [](XField& field) {
        field.dirty = 1;
        field.locked = -1;
        std::strcpy(field.fldData, "FORMDROPDOWN \\* MERGEFORMAT");
    });
    formsample::changeFormFieldData(expected, [](XffData& data) {
        data.calcOnExit = 1;
        std::strcpy(data.ti_defaultText, "d\xC3\xA9" "faut");
        // The count says three but only entries 0 and 1 get new texts: the missing third one must
        // still read "previous 2".
        data.dd_listEntryNum = 3;
        data.dd_defaultIndex = -1;
        std::strcpy(data.name, "Choice");
        std::strcpy(data.dd_listEntry[0], "One");
        std::strcpy(data.dd_listEntry[1], "Two");
    });
    expectEqual(readRun("Full"), expected);
}

TEST_F(XFormReaderTest, FormFieldDataWithoutFieldDataKeepsThePreviousFieldData) {
    XForm expected = previous;
    setChangeMaskNumber(expected.changeBits, 1);
    expected.uniqueBits = 0;
    expected.position = 7;
    // Only the form-field data changes here; the field data must still hold "old code" and its
    // dirty mark.
    formsample::changeFormFieldData(expected, [](XffData& data) {
        data.enabled = 1;
        data.dd_listEntryNum = 0;
    });
    expectEqual(readRun("FormFieldOnly"), expected);
}

// The entry count is a field like any other: it reads back as stored, and an element without it keeps
// the previous run's. Only the entries looked up are bounded by the record's kDropDownEntries.
TEST_F(XFormReaderTest, TheEntryCountReadsAsStoredAndOnlyTheEntriesLookedUpAreBounded) {
    const struct {
        const char* run;
        std::int16_t previousCount;
        std::int16_t count;
        const char* firstEntry;
    } cases[] = {
        {"NegativeEntryCount", 2, -1, "previous 0"},  // nothing looked up
        {"NoEntryCount", 1, 1, "First"},              // the previous run's count stays
        {"NoEntryCount", 15, 15, "First"},            // beyond the array: stays as it was
        {"Oversized", 0, 40, "Ex\xC3\xA9"},
    };
    for (const auto& c : cases) {
        // Changes the fixture's own previous run, which readRun copies, so this has to come before
        // the read.
        formsample::changeFormFieldData(previous, [&](XffData& data) { data.dd_listEntryNum = c.previousCount; });
        const XffData data = xformFormFieldData(readRun(c.run));
        EXPECT_EQ(data.dd_listEntryNum, c.count) << c.run;
        // Compares only the start of the entry, because the one in "Oversized" is far longer than
        // the text given in the table.
        EXPECT_EQ(std::string(data.dd_listEntry[0]).substr(0, std::strlen(c.firstEntry)), c.firstEntry) << c.run;
    }
}

TEST_F(XFormReaderTest, ForeignCountsAndTextsStayWithinTheRecord) {
    const XForm form = readRun("Oversized");
    const XffData data = xformFormFieldData(form);
    EXPECT_EQ(data.dd_listEntryNum, 40);  // as stored; only kDropDownEntries entries are read
    // 2 + 74 * 2 = 150 bytes. One more two-byte character would end at 152, so it is dropped whole
    // instead of being split.
    std::string entry = "Ex";
    for (int i = 0; i < 74; ++i) entry += "\xC3\xA9";  // cut at a character within 151 bytes
    for (int i = 0; i < kDropDownEntries; ++i) EXPECT_EQ(std::string(data.dd_listEntry[i]), entry) << i;
    // 170 * 3 + 1 = 511 bytes: the last "x" still fits, the two-byte character after it does not.
    std::string code;
    for (int i = 0; i < 170; ++i) code += "x\xC3\xA9";
    EXPECT_EQ(std::string(xformField(form).fldData), code + "x");
    EXPECT_STREQ(data.ti_maxLength, "12345678901");
    EXPECT_EQ(std::strlen(data.name), 122u);
}

TEST_F(XFormReaderTest, AFailureOfTheOwnKeysIsTheResultAndNothingIsRead) {
    // A stream without an element is not the same as a null stream: the first gives kOutOfMemory,
    // the second kNullObject. Both must leave the record as it was.
    CStream nothing(nullptr, nullptr, 0);
    XForm form = previous;
    EXPECT_EQ(readXForm(&nothing, &form), result::kOutOfMemory);
    EXPECT_EQ(readXForm(nullptr, &form), result::kNullObject);
    EXPECT_TRUE(equalXForm(form, previous));
}

}  // namespace
