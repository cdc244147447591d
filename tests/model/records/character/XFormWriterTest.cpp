/*
 * Checks how an XForm record turns into attributes and child elements, which of its colours reach
 * the parameter block, and what is left behind when an attribute write fails. A test takes a
 * sample record, often rebuilds its change mask so that chosen bits alone decide what is stored,
 * and passes it to the fixture's write, which answers the node to inspect. The block's colour
 * table outlives a single write, so tests that compare colours reset it first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/CFail.h"
#include "foundation/FieldMask.h"
#include "model/records/RecordTables.h"
#include "model/records/character/XFormReader.h"
#include "model/records/character/XFormWriter.h"
#include "model/storage/AttributeWriteFailure.h"
#include "model/storage/StorageValues.h"
#include "platform/process/AllocationFailure.h"
#include "tests/model/records/RecordFilling.h"
#include "tests/model/records/RecordWalk.h"
#include "tests/model/records/WriterTestSupport.h"
#include "tests/model/records/character/XFormSamples.h"
#include "tests/model/storage/ElementTree.h"

namespace {

using elementtree::attribute;
using elementtree::attributeNames;
using elementtree::childNames;
using recordfill::Kind;
using formsample::freshFormAllBits;
using formsample::sampleForm;
using strings = std::vector<std::string>;

class XFormWriterTest : public writertest::WriterTest {
protected:
    // Writes the record into a new run element with the test's block and answers the element.
    const xmlNode* write(const XForm& form, std::int16_t expectedResult = 0, const char* name = "Form000") {
        elements.push_back(newElement(name));
        // A wrong result is reported without ending the test, so the element is handed back after
        // an expected failure too and its partial content can be compared.
        EXPECT_EQ(writeXForm(elements.back().get(), &form, &block), expectedResult) << name;
        return elements.back()->getNode();
    }

    std::vector<std::unique_ptr<CStream>> elements;
};

// ---- round trips through the reader ----

TEST_F(XFormWriterTest, AFullFieldCodeIsStoredWholeInItsEscapedForm) {
    // Characters that the storage escapes, and blanks: the 511 bytes triple in size.
    const std::string pattern = "\"%<&> '\t=x";
    XForm form = freshFormAllBits();
    XField code = xformField(form);
    // The last byte is left as the fresh record has it, which keeps room for the terminator. Seven
    // of the pattern's ten characters take three places once escaped, so ten become 24 and 511
    // become 51 * 24 + 3 = 1227.
    for (std::size_t i = 0; i + 1 < sizeof code.fldData; ++i) code.fldData[i] = pattern[i % pattern.size()];
    setXFormField(form, code);
    const xmlNode* field = elementtree::child(write(form), "FIELD");
    ASSERT_NE(field, nullptr);
    const std::string stored = attribute(field, "XField_fldData");
    EXPECT_GT(stored.size(), 1023u);
    EXPECT_EQ(stored.substr(0, 24), "%22%25%3C%26%3E %27%09=x");
}

// ---- what the element holds ----

TEST_F(XFormWriterTest, NumbersKeepTheirSignsAndAFaceWithItsTopBitIsWidenedWithItsSign) {
    const xmlNode* element = write(sampleForm());
    EXPECT_EQ(attribute(element, "XForm_changeBits"), "18446744073709551615");
    EXPECT_EQ(attribute(element, "XForm_styleTag"), "-1");
    EXPECT_EQ(attribute(element, "XForm_txtCode"), "-2147483648");
    EXPECT_EQ(attribute(element, "XForm_txtLangCs"), "-32768");
    EXPECT_EQ(attribute(element, "XForm_txtFontAscii"), "-99");
    // The 32-bit face 0x80000000 is widened with its sign to 0xFFFFFFFF80000000 and then printed
    // unsigned, hence 2^64 - 2^31.
    EXPECT_EQ(attribute(element, "XForm_txtFace"), "18446744071562067968");
    EXPECT_EQ(attribute(element, "XForm_txtFaceCs"), "5");
    EXPECT_EQ(attribute(element, "XForm_txtFore"), "r65535g0b32768");
    EXPECT_EQ(attribute(element, "XForm_border"), "s-1t2r65535g1b2p-32768");
    EXPECT_EQ(attribute(element, "XForm_revision"), "i-9t-1a3d-1234567");
}

// One record's form-field settings and the child names they must give, in order. The count in
// entries is put into the record as it stands, so it may be negative or larger than the array.
struct DropDownCase {
    const char* title;
    bool formFieldBit;
    std::int16_t fieldType;
    std::int16_t entries;
    strings children;
};

// Entries are written when bit 37 is set and the field type is 5, and their number is the count
// held between 0 and kDropDownEntries: -1 gives none, 40 and 32767 give the full array.
TEST_F(XFormWriterTest, DropDownEntriesStandBesideTheFormFieldDataForADropDownField) {
    strings all = {"FFDATA"};
    for (int i = 0; i < kDropDownEntries; ++i) all.push_back("FFDDLIST0" + std::string(i < 10 ? "0" : "") + std::to_string(i));
    const DropDownCase cases[] = {
        {"three entries", true, 5, 3, {"FFDATA", "FFDDLIST000", "FFDDLIST001", "FFDDLIST002"}},
        {"no entry", true, 5, 0, {"FFDATA"}},
        {"a negative count", true, 5, -1, {"FFDATA"}},
        {"a check box", true, 4, 3, {"FFDATA"}},
        {"form-field data unchanged", false, 5, 3, {}},
        {"all of them", true, 5, kDropDownEntries, all},
        {"a count beyond the array", true, 5, 40, all},
        {"the largest count", true, 5, 32767, all},
    };
    for (const DropDownCase& test : cases) {
        SCOPED_TRACE(test.title);
        XForm form = sampleForm();
        std::memset(form.changeBits, 0, sizeof form.changeBits);
        if (test.formFieldBit) setMaskBit(form.changeBits, 37);
        form.fieldType = test.fieldType;
        XffData data = xformFormFieldData(form);
        data.dd_listEntryNum = test.entries;
        for (int i = 3; i < kDropDownEntries; ++i) std::snprintf(data.dd_listEntry[i], kDropDownEntryBytes, "entry %d", i);
        setXFormFormFieldData(form, data);
        const xmlNode* element = write(form);
        EXPECT_EQ(childNames(element), test.children);
        for (const xmlNode* entry : elementtree::childElements(element)) {
            if (elementtree::text(entry->name) == "FFDATA") continue;
            // The eight letters of FFDDLIST are cut off and the digits give the array index:
            // FFDDLIST002 leaves 002, which is 2.
            const int index = std::stoi(elementtree::text(entry->name).substr(8));
            EXPECT_EQ(attributeNames(entry), strings{"XffData_dd_listEntry"});
            EXPECT_EQ(attribute(entry, "XffData_dd_listEntry"), encodeStoredText(data.dd_listEntry[index]));
        }
        if (test.formFieldBit) {
            // The count attribute keeps the number as given, even -1 or 32767; the bound applies
            // to the child elements alone.
            EXPECT_EQ(attribute(elementtree::child(element, "FFDATA"), "XffData_dd_listEntryNum"),
                      std::to_string(test.entries));
        }
    }
}

TEST_F(XFormWriterTest, TheCellStyleLeavesOnlyAnEmptyMark) {
    XForm form = sampleForm();
    std::memset(form.changeBits, 0, sizeof form.changeBits);
    setMaskBit(form.changeBits, 38);
    const xmlNode* cellStyle = elementtree::child(write(form), "CELLSTYLE");
    ASSERT_NE(cellStyle, nullptr);
    EXPECT_EQ(elementtree::treeLines(cellStyle), strings{"<CELLSTYLE>"});
}

// ---- colours ----

struct ColorCase {
    const char* title;
    std::vector<int> bits;
    void (*change)(XForm&);
    strings colors;
};

// A colour enters the table once and the automatic one not at all. In the second case txtFore is
// automatic, the underline repeats txtBack and the shading's fill repeats the border's tint, so
// three of six colours remain.
TEST_F(XFormWriterTest, ColoursOfTheWrittenColourKeysEnterTheTableInFieldOrder) {
    const ColorCase cases[] = {
        {"every colour", {17, 18, 26, 28, 32}, nullptr,
         {"r65535g0b32768", "r0g65535b7", "r65535g1b2", "r10g20b30", "r40g50b60", "r70g80b90"}},
        {"the automatic colour and a repeated one", {17, 18, 26, 28, 32},
         [](XForm& form) {
             form.txtFore = kAutoColor;
             form.underlineColor = form.txtBack;
             form.shading.patternFill = form.border.borderTint;
         },
         {"r0g65535b7", "r65535g1b2", "r10g20b30"}},
        {"text colour and border only", {17, 26}, nullptr, {"r65535g0b32768", "r65535g1b2"}},
        {"underline before the others were ever seen", {32, 18}, [](XForm& form) { form.underlineColor = {9, 9, 9}; },
         {"r0g65535b7", "r9g9b9"}},
        {"types and effects alone", {25, 27, 30}, nullptr, {}},
        {"the underline colour alone, in the mask's fifth byte", {32}, [](XForm& form) { form.underlineColor = {9, 9, 9}; },
         {"r9g9b9"}},
        {"a fresh record's colours", {17, 18, 26, 28, 32}, [](XForm& form) { form = freshFormAllBits(); },
         {"r0g0b0", "r65535g65535b65535"}},
    };
    for (const ColorCase& test : cases) {
        SCOPED_TRACE(test.title);
        resetColours();
        XForm form = sampleForm();
        if (test.change != nullptr) test.change(form);
        // The mask is rebuilt after the change, since a change may replace the whole record and
        // with it the mask. The order in which bits are set has no effect: {32, 18} still puts
        // txtBack before the underline colour.
        std::memset(form.changeBits, 0, sizeof form.changeBits);
        for (int bit : test.bits) setMaskBit(form.changeBits, bit);
        write(form);
        EXPECT_EQ(writertest::colourTexts(block), test.colors);
    }
}

// ---- failures ----

TEST_F(XFormWriterTest, AFailureInTheThirdEntryKeepsTheChildrenBeforeIt) {
    const XForm form = sampleForm();
    // Far more writes than the record needs, so nothing fails and the run only serves to count
    // them.
    failNthAttributeWrite(1000);
    write(form);
    const std::int64_t writes = attributeWritesCountedSinceArmed();
    disarmAttributeWriteFailure();
    // Clears what the counting run offered; otherwise the count of 0 at the end could not show
    // that the failed write adds no colour.
    resetColours();

    ScopedAttributeWriteFailure failure(writes);  // the last key: the third entry's
    const xmlNode* element = write(form, result::kOutOfMemory);
    EXPECT_EQ(childNames(element), (strings{"FIELD", "FFDATA", "FFDDLIST000", "FFDDLIST001", "FFDDLIST002"}));
    // The element was made before its key was written, so it stays, without attributes.
    EXPECT_EQ(attributeNames(elementtree::child(element, "FFDDLIST002")), strings{});
    EXPECT_EQ(block.colors->getCount(), 0);
}

}  // namespace
