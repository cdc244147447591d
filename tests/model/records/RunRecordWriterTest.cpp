// What the character and the section writer share, tried on both: the round trip through the reader,
// the golden elements, one key per set change bit, the block's part, and failures of attributes and
// allocations. Each writer's own behaviour (drop-down entries, column lists, colour order) is tested
// in its own file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "foundation/CFail.h"
#include "foundation/FieldMask.h"
#include "model/records/RecordTables.h"
#include "model/records/character/XFormReader.h"
#include "model/records/character/XFormWriter.h"
#include "model/records/section/XPageReader.h"
#include "model/records/section/XPageWriter.h"
#include "model/storage/AttributeWriteFailure.h"
#include "platform/process/AllocationFailure.h"
#include "tests/model/records/RecordWalk.h"
#include "tests/model/records/WriterTestSupport.h"
#include "tests/model/records/character/XFormSamples.h"
#include "tests/model/records/section/XPageSamples.h"
#include "tests/model/storage/ElementTree.h"

namespace {

using strings = std::vector<std::string>;
using writertest::bitRange;

// Pairs a record with the name of the golden file that its written element must match.
template <typename Record>
struct GoldenCase {
    const char* file;
    Record record;
};

// A set of change bits and what the element must then hold. Bits count from the high end of each
// byte, and the stored number reads the eight bytes with the lowest first: bit 0 is 0x80 in byte
// 0, giving 128, bit 7 gives 1, and bit 8 is 0x80 in byte 1, giving 32768.
struct MaskCase {
    const char* title;
    std::vector<int> bits;
    const char* changeBits;
    strings attributes;  // after the three head keys
    strings children;
};

// ---- the writers, each with its records and expectations ----

struct CharacterWriter {
    using Record = XForm;
    static constexpr const char* kElement = "Form000";
    static constexpr const char* kKeyPrefix = "XForm_";
    // The number of colours that one write of the sample enters into the block. It has to change
    // along with the sample's colours.
    static constexpr std::int32_t kSampleColours = 6;
    static const RecordTable& table() { return kXFormTable; }
    static std::int16_t write(CStream* element, const XForm* form, XParamBlock* block) {
        return writeXForm(element, form, block);
    }
    static std::int16_t read(CStream* element, XForm* form) { return readXForm(element, form); }
    static XForm sample() { return formsample::sampleForm(); }
    // The record that a read starts from. Its filled-in values make it visible when the reader
    // touches a field that the element does not hold. The form-field data is changed in a local
    // copy, so it must be set back into the form to take effect.
    static XForm previous() {
        XForm form = formsample::freshForm();
        recordfill::fillRecord(kXFormTable, &form, recordfill::Kind::kDistinct, 5000);
        XffData data = xformFormFieldData(form);
        data.dd_listEntryNum = 7;
        setXFormFormFieldData(form, data);
        return form;
    }
    static std::vector<formsample::RoundTripCase> roundTrips() { return formsample::roundTripCases(); }
    // The round-trip cases name their record differently, form here and page for sections; this
    // accessor lets one test body serve both.
    static const XForm& recordOf(const formsample::RoundTripCase& test) { return test.form; }
    static XForm expectedAfterReading(const XForm& previous, const XForm& written) {
        return formsample::expectedAfterReading(previous, written);
    }
    static std::vector<GoldenCase<XForm>> goldens() {
        return {{"XFormWriterFresh.xml", formsample::freshForm()},
                {"XFormWriterFreshAllBits.xml", formsample::freshFormAllBits()},
                {"XFormWriterSample.xml", formsample::sampleForm()}};
    }
    static std::vector<MaskCase> maskCases() {
        // The keys of bits 0 to 14 in table order. Together these bits fill byte 0 and all but the
        // lowest bit of byte 1, so the stored number is 0xFEFF, or 65279.
        const strings firstFifteen = {"XForm_styleTag",  "XForm_txtCode",      "XForm_txtLangVal",   "XForm_txtLangEa",
                                      "XForm_txtLangCs", "XForm_txtHint",      "XForm_txtFontAscii", "XForm_txtFontHAnsi",
                                      "XForm_txtFontEa", "XForm_txtFontCs",    "XForm_txtBidi",      "XForm_txtSize",
                                      "XForm_txtSizeCs", "XForm_txtFace",      "XForm_txtFaceCs"};
        return {
            {"no bit", {}, "0", {}, {}},
            {"bit 0", {0}, "128", {"XForm_styleTag"}, {}},
            {"bit 7", {7}, "1", {"XForm_txtFontHAnsi"}, {}},
            {"bit 8", {8}, "32768", {"XForm_txtFontEa"}, {}},
            {"bits 0 to 14", bitRange(0, 14), "65279", firstFifteen, {}},
            {"bit 24, the picture", {24}, "2147483648", {}, {}},
            {"bits 39 to 63", bitRange(39, 63), "18446742978492891136", {}, {}},
            {"bit 35 and a drop-down without bit 37", {35}, "68719476736", {"XForm_fieldType"}, {}},
        };
    }
};

// Offers the same static members as CharacterWriter, since the typed tests reach a writer through
// these names alone. A member that a shared test needs must be added to both structs.
struct SectionWriter {
    using Record = XPage;
    static constexpr const char* kElement = "Page000";
    static constexpr const char* kKeyPrefix = "XPage_";
    static constexpr std::int32_t kSampleColours = 4;
    static const RecordTable& table() { return kXPageTable; }
    static std::int16_t write(CStream* element, const XPage* page, XParamBlock* block) {
        return writeXPage(element, page, block);
    }
    static std::int16_t read(CStream* element, XPage* page) { return readXPage(element, page); }
    static XPage sample() { return pagesample::samplePage(); }
    // As for the character record, the values differ from a fresh page so that fields left alone
    // by the reader can be told from fields it reset.
    static XPage previous() {
        XPage page = pagesample::freshPage();
        recordfill::fillRecord(kXPageTable, &page, recordfill::Kind::kDistinct, 5000);
        return page;
    }
    static std::vector<pagesample::RoundTripCase> roundTrips() { return pagesample::roundTripCases(); }
    static const XPage& recordOf(const pagesample::RoundTripCase& test) { return test.page; }
    static XPage expectedAfterReading(const XPage& previous, const XPage& written) {
        return pagesample::expectedAfterReading(previous, written);
    }
    static std::vector<GoldenCase<XPage>> goldens() {
        return {{"XPageWriterFresh.xml", pagesample::freshPage()},
                {"XPageWriterFreshAllBits.xml", pagesample::freshPageAllBits(1)},
                {"XPageWriterSample.xml", pagesample::samplePage()}};
    }
    // The column count (bit 10) and the column list (bit 14) are independent: each is written
    // without the other. Bits 42 to 63 select no key or child, yet they are still kept in the
    // stored number, as 0xFFFF3F0000000000.
    static std::vector<MaskCase> maskCases() {
        return {
            {"no bit", {}, "0", {}, {}},
            {"bit 0", {0}, "128", {"XPage_styleTag"}, {}},
            {"bit 9", {9}, "16384", {"XPage_margination"}, {}},
            {"bits 0 to 9", bitRange(0, 9), "49407",
             {"XPage_styleTag", "XPage_pageWidth", "XPage_pageHeight", "XPage_leftMargin", "XPage_topMargin",
              "XPage_rightMargin", "XPage_bottomMargin", "XPage_direction", "XPage_orientation", "XPage_margination"},
             {}},
            {"the column count alone", {10}, "8192", {"XPage_columns"}, {}},
            {"the column list alone", {14}, "512", {}, {"COLUMNS"}},
            {"the endnote format alone", {22}, "131072", {}, {"ENDNOTEFORMAT"}},
            {"a border side without the border type", {26}, "536870912", {"XPage_borderTop"}, {}},
            {"the last reference", {41}, "70368744177664", {"XPage_firstFooterRef"}, {}},
            {"bits 42 to 63", bitRange(42, 63), "18446531867965390848", {}, {}},
        };
    }
};

// Runs each test body once for each writer. The storage helpers and the colour block come from the
// base class; since that base depends on the template parameter, the tests must reach inherited
// members through this->.
template <typename Writer>
class RunRecordWriterTest : public writertest::WriterTest {
protected:
    using Record = typename Writer::Record;

    // Writes the record into a new run element with the test's block and answers the element.
    const xmlNode* write(const Record& record, std::int16_t expectedResult = 0) {
        // The element is stored before writing, so the returned node stays usable for the rest of
        // the test, even after a failed write or further elements. Growing the vector moves the
        // pointers, not the streams they own.
        elements.push_back(newElement(Writer::kElement));
        EXPECT_EQ(Writer::write(elements.back().get(), &record, &block), expectedResult);
        return elements.back()->getNode();
    }

    // Owns every element whose node a test still looks at; back() is the one written last.
    std::vector<std::unique_ptr<CStream>> elements;
};

using Writers = ::testing::Types<CharacterWriter, SectionWriter>;
// Another writer joins the shared tests by being added to the type list above.
TYPED_TEST_SUITE(RunRecordWriterTest, Writers);

// ---- round trips through the reader ----

TYPED_TEST(RunRecordWriterTest, EveryWrittenFieldReadsBackEqualAndEveryOtherKeepsItsValue) {
    using Record = typename TypeParam::Record;
    // Each case reads into its own copy of this record, so nothing read by one case can hide a
    // missing field in the next.
    const Record previous = TypeParam::previous();
    for (const auto& test : TypeParam::roundTrips()) {
        SCOPED_TRACE(test.title);
        const Record& written = TypeParam::recordOf(test);
        this->write(written);
        Record read = previous;
        EXPECT_EQ(TypeParam::read(this->elements.back().get(), &read), 0);
        // The expected record combines both sources: fields the element carries come from the
        // written record, the others from the previous one.
        const Record expected = TypeParam::expectedAfterReading(previous, written);
        // The comparison goes by table rows, so padding bytes do not matter, and a mismatch is
        // reported by the field's name, dotted when it lies in a sub-record.
        EXPECT_EQ(recordwalk::firstDifference(TypeParam::table(), &read, &expected), "");
    }
}

// ---- what the element holds ----

TYPED_TEST(RunRecordWriterTest, GoldenElements) {
    // On a mismatch, the file name leads back to the record in goldens() that produced the
    // element.
    for (const auto& golden : TypeParam::goldens())
        elementtree::expectGoldenElement(golden.file, this->write(golden.record));
}

TYPED_TEST(RunRecordWriterTest, TheMaskIsStoredAsOneNumberAndEachSetBitAddsItsKeyOrChildInTableOrder) {
    const std::string prefix = TypeParam::kKeyPrefix;
    for (const MaskCase& test : TypeParam::maskCases()) {
        SCOPED_TRACE(test.title);
        // The sample's values stay in place and just the mask changes, so a key that is missing or
        // extra is due to the mask and not to an empty field.
        auto record = TypeParam::sample();
        // The sample's own bits must be cleared first, because setMaskBit adds to what is already
        // there.
        std::memset(record.changeBits, 0, sizeof record.changeBits);
        for (int bit : test.bits) setMaskBit(record.changeBits, bit);
        const xmlNode* element = this->write(record);
        // The three head keys are expected in every case, even with an empty mask, and come before
        // the optional ones.
        strings expected = {prefix + "changeBits", prefix + "uniqueBits", prefix + "position"};
        expected.insert(expected.end(), test.attributes.begin(), test.attributes.end());
        EXPECT_EQ(elementtree::attributeNames(element), expected);
        EXPECT_EQ(elementtree::attribute(element, (prefix + "changeBits").c_str()), test.changeBits);
        EXPECT_EQ(elementtree::childNames(element), test.children);
    }
}

TYPED_TEST(RunRecordWriterTest, WithoutABlockTheElementIsTheSameAndNoColourIsEntered) {
    const auto record = TypeParam::sample();
    // This node is compared after another element has been added, which works because the fixture
    // keeps both alive.
    const xmlNode* withBlock = this->write(record);
    this->elements.push_back(this->newElement(TypeParam::kElement));
    ASSERT_EQ(TypeParam::write(this->elements.back().get(), &record, nullptr), 0);
    EXPECT_EQ(elementtree::treeLines(this->elements.back()->getNode()), elementtree::treeLines(withBlock));
    // The count still equals that of a single write: the second one, without a block, entered
    // nothing.
    EXPECT_EQ(this->block.colors->getCount(), TypeParam::kSampleColours);
}

// ---- failures ----

TYPED_TEST(RunRecordWriterTest, AFailedAttributeAnswersItsCodeKeepsWhatCameBeforeAndEntersNoColour) {
    // The complete trail is taken before any failure is armed. It sets the number of rounds, one
    // for each attribute of the sample, and is the reference for what a partial element may
    // contain.
    const auto record = TypeParam::sample();
    const strings complete = elementtree::trail(this->write(record));
    strings before;
    for (std::size_t k = 1; k <= elementtree::countOf(complete, true); ++k) {
        SCOPED_TRACE("failing attribute " + std::to_string(k));
        // The block is shared by all rounds and the complete write above has filled it, so without
        // this the zero count below would fail.
        this->resetColours();
        ScopedAttributeWriteFailure failure(static_cast<std::int64_t>(k));
        const strings kept = elementtree::trail(this->write(record, result::kOutOfMemory));
        // One more attribute than at the previous step, the earlier ones unchanged, none that the whole
        // record lacks.
        ASSERT_EQ(elementtree::countOf(kept, true), k - 1);
        for (const std::string& path : before) EXPECT_NE(std::find(kept.begin(), kept.end(), path), kept.end()) << path;
        for (const std::string& path : kept) EXPECT_NE(std::find(complete.begin(), complete.end(), path), complete.end()) << path;
        // Colours are entered after the element is complete, so a failed attribute must leave the
        // block empty.
        EXPECT_EQ(this->block.colors->getCount(), 0);
        before = kept;
    }
}

// Fails the first allocation, then the second, and so on, until a write needs fewer allocations
// than the number armed and succeeds. The limit of 200 keeps a writer that never succeeds from
// looping forever; the last check then reports it.
TYPED_TEST(RunRecordWriterTest, AnAllocationFailureAnywhereAnswers12AndColoursFollowTheWholeElement) {
    const auto record = TypeParam::sample();
    const strings complete = elementtree::treeLines(this->write(record));
    const strings allColors = writertest::colourTexts(this->block);
    bool succeeded = false;
    for (std::int64_t n = 1; n < 200 && !succeeded; ++n) {
        SCOPED_TRACE("failing allocation " + std::to_string(n));
        this->resetColours();
        // The element is created before the failure is armed, so its own allocations are not
        // counted and the first one to fail belongs to the writer.
        this->elements.push_back(this->newElement(TypeParam::kElement));
        std::int16_t result = 0;
        {
            // The inner scope disarms the failure before the checks, which allocate strings and
            // lists of their own.
            platform::ScopedAllocationFailure failure(n);
            result = TypeParam::write(this->elements.back().get(), &record, &this->block);
        }
        succeeded = result == 0;
        if (succeeded) break;
        EXPECT_EQ(result, result::kOutOfMemory);
        const strings colors = writertest::colourTexts(this->block);
        // Stops the test if there are too many colours; otherwise std::equal would read past the
        // end of allColors.
        ASSERT_LE(colors.size(), allColors.size());
        // A failure while colours are being entered may leave some of them, but they must be the
        // first ones of the full list, in the same order.
        EXPECT_TRUE(std::equal(colors.begin(), colors.end(), allColors.begin()));
        // Any colour in the block means the writer had already finished the element, so the tree
        // must match the complete one although the call answered a failure.
        if (!colors.empty()) {
            EXPECT_EQ(elementtree::treeLines(this->elements.back()->getNode()), complete);
        }
    }
    EXPECT_TRUE(succeeded);
}

// Both cases answer with a result code instead of throwing. The other arguments are valid each
// time, so the refusal can be put down to the one null pointer.
TYPED_TEST(RunRecordWriterTest, AMissingElementOrRecordIsRefused) {
    const auto record = TypeParam::sample();
    EXPECT_EQ(TypeParam::write(nullptr, &record, &this->block), result::kNullObject);
    EXPECT_EQ(TypeParam::write(this->newElement(TypeParam::kElement).get(), nullptr, &this->block), result::kNullObject);
}

}  // namespace
