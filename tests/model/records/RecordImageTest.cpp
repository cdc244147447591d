// Records in elements kept as images (ElementImage.h), as a story keeps its runs: a record reads back from an
// image exactly as from the library's element that the same writes make, the writes offer the same colours,
// and the image made the library's is that element.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "foundation/FieldMask.h"
#include "foundation/memory/Memory.h"

#include "model/params/XParamBlock.h"
#include "model/records/ChangeMask.h"
#include "model/records/RecordTables.h"
#include "model/records/cell/XRow.h"
#include "model/records/cell/XRowReader.h"
#include "model/records/cell/XRowWriter.h"
#include "model/records/character/XFormReader.h"
#include "model/records/character/XFormWriter.h"
#include "model/records/paragraph/XRuleReader.h"
#include "model/records/paragraph/XRuleWriter.h"
#include "model/records/section/XPageReader.h"
#include "model/records/section/XPageWriter.h"
#include "model/storage/CStorage.h"
#include "tests/model/records/RecordFilling.h"
#include "tests/model/records/RecordWalk.h"
#include "tests/model/records/WriterTestSupport.h"
#include "tests/model/storage/StorageTestSupport.h"

namespace {

using recordfill::Kind;

char16_t gImageLevelText[] = u"\u2022 %1";

// Each record kind with its writer and reader, and records that set every field apart from the fresh one
// in turn (every change bit, then the even and the odd ones).
struct ImageCharacters {
    using Record = XForm;
    static const RecordTable& table() { return kXFormTable; }
    static void init(XForm* form) { initXForm(form); }
    static std::int16_t write(CStream* element, const XForm* form, XParamBlock* block) {
        return writeXForm(element, form, block);
    }
    static std::int16_t read(CStream* element, XForm* form) { return readXForm(element, form); }
    static void complete(XForm&) {}
};

struct ImageParagraphs {
    using Record = XRule;
    static const RecordTable& table() { return kXRuleTable; }
    static void init(XRule* rule) { initXRule(rule); }
    static std::int16_t write(CStream* element, const XRule* rule, XParamBlock* block) {
        return writeXRule(element, rule, block);
    }
    static std::int16_t read(CStream* element, XRule* rule) { return readXRule(element, rule); }
    // Stops, columns and cells in use, and a level text.
    static void complete(XRule& rule) {
        rule.tabs.tabs = 5;
        rule.rows.grid.numOfColumns = 4;
        rule.rows.rows = 3;
        setChangeMaskNumber(rule.rows.changeBits, 0x0123456789ABCDEFull);
        rule.level.text = gImageLevelText;
        rule.level.textLength = 4;
    }
};

struct ImageSections {
    using Record = XPage;
    static const RecordTable& table() { return kXPageTable; }
    static void init(XPage* page) { initXPage(page, 0); }
    static std::int16_t write(CStream* element, const XPage* page, XParamBlock* block) {
        return writeXPage(element, page, block);
    }
    static std::int16_t read(CStream* element, XPage* page) { return readXPage(element, page); }
    static void complete(XPage&) {}
};

template <typename Kinds>
struct ImageRecordCase {
    std::string title;
    typename Kinds::Record record;
};

template <typename Kinds>
std::vector<ImageRecordCase<Kinds>> imageRecordCases() {
    using Record = typename Kinds::Record;
    const auto filled = [](Kind kind, int firstBit, int bitStep) {
        Record record;
        Kinds::init(&record);
        recordfill::fillRecord(Kinds::table(), &record, kind);
        Kinds::complete(record);
        std::memset(record.changeBits, 0, sizeof record.changeBits);
        for (int bit = firstBit; bit < 64; bit += bitStep) setMaskBit(record.changeBits, bit);
        return record;
    };
    Record fresh;
    Kinds::init(&fresh);
    writertest::setAllChangeBits(fresh.changeBits);
    return {
        {"a fresh record, every bit", fresh},
        {"every member its own value, every bit", filled(Kind::kDistinct, 0, 1)},
        {"negative members, every bit", filled(Kind::kNegative, 0, 1)},
        {"-32768, 32767, -1, INT32_MIN, INT32_MAX, channels 65535 and 0, escaped texts", filled(Kind::kExtremes, 0, 1)},
        {"the even bits", filled(Kind::kDistinct, 0, 2)},
        {"the odd bits", filled(Kind::kNegative, 1, 2)},
    };
}

// A storage in memory with one run element under a list, and a block for the colours the writes offer.
class ImageStoredRun {
public:
    explicit ImageStoredRun(bool asImage) {
        initXParamBlock(nullptr, &block);
        list = std::make_unique<CStream>(storage.rootStream(), "LIST", 1);
        if (asImage) list->keepAsImage();
        EXPECT_EQ(list->getImage() != nullptr, asImage);
        element = std::make_unique<CStream>(list.get(), "Run007", 1);
    }
    ~ImageStoredRun() { disposeXParamBlock(&block); }
    ImageStoredRun(const ImageStoredRun&) = delete;
    ImageStoredRun& operator=(const ImageStoredRun&) = delete;

    CStorage storage{nullptr, storagemode::kWrite};
    XParamBlock block{};
    std::unique_ptr<CStream> list;
    std::unique_ptr<CStream> element;
};

template <typename Kinds>
class RecordImageTest : public ::testing::Test {};

using ImageRecordKinds = ::testing::Types<ImageCharacters, ImageParagraphs, ImageSections>;
TYPED_TEST_SUITE(RecordImageTest, ImageRecordKinds);

TYPED_TEST(RecordImageTest, AnImageReadsBackOfferedAndSavesAsTheLibrarysElement) {
    using Record = typename TypeParam::Record;
    for (const ImageRecordCase<TypeParam>& test : imageRecordCases<TypeParam>()) {
        SCOPED_TRACE(test.title);
        ImageStoredRun library(false);
        ImageStoredRun image(true);
        ASSERT_EQ(TypeParam::write(library.element.get(), &test.record, &library.block), 0);
        ASSERT_EQ(TypeParam::write(image.element.get(), &test.record, &image.block), 0);
        EXPECT_EQ(writertest::colourTexts(image.block), writertest::colourTexts(library.block));

        // Read on top of a record whose every member differs from what was written, padding included.
        Record fromLibrary;
        TypeParam::init(&fromLibrary);
        recordfill::fillRecord(TypeParam::table(), &fromLibrary, Kind::kExtremes, 7000);
        Record fromImage = fromLibrary;
        ASSERT_EQ(TypeParam::read(image.element.get(), &fromImage), TypeParam::read(library.element.get(), &fromLibrary));
        ASSERT_NE(image.element->getImage(), nullptr) << "read without the library's elements";
        if constexpr (std::is_same_v<Record, XRule>) {
            // Each reading makes a level text of its own, when the record stores one.
            ASSERT_EQ(fromImage.level.text == nullptr, fromLibrary.level.text == nullptr);
            if (fromImage.level.text != nullptr) {
                EXPECT_EQ(std::u16string(fromImage.level.text, fromImage.level.textLength),
                          std::u16string(fromLibrary.level.text, fromLibrary.level.textLength));
                freeMemory(fromImage.level.text);
                freeMemory(fromLibrary.level.text);
                fromImage.level.text = fromLibrary.level.text = nullptr;
            }
        }
        EXPECT_EQ(std::memcmp(&fromImage, &fromLibrary, sizeof(Record)), 0)
            << recordwalk::firstDifference(TypeParam::table(), &fromImage, &fromLibrary);

        EXPECT_EQ(storagetest::documentText(image.storage), storagetest::documentText(library.storage));
    }
}

// A table row's cells are written and read by name under their row set, the way a paragraph run stores
// them; a cell that equals the fresh one is left out of both.
TEST(RecordImage, CellsReadBackByNameAsFromTheLibrarysElements) {
    XRow cell = freshRowSet().defRow;
    recordfill::fillRecord(kXRowTable, &cell, Kind::kNegative);
    ImageStoredRun library(false);
    ImageStoredRun image(true);
    for (ImageStoredRun* run : {&library, &image}) {
        ASSERT_EQ(writeXRow(run->element.get(), "Row003", &cell, &run->block), 0);
        ASSERT_EQ(writeXRow(run->element.get(), "Row004", &freshRowSet().defRow, &run->block), 0);
    }
    for (const char* name : {"Row003", "Row004", "Row3"}) {
        SCOPED_TRACE(name);
        XRow fromLibrary = freshRowSet().defRow;
        XRow fromImage = fromLibrary;
        EXPECT_EQ(readXRow(image.element.get(), name, &fromImage), readXRow(library.element.get(), name, &fromLibrary));
        EXPECT_EQ(std::memcmp(&fromImage, &fromLibrary, sizeof(XRow)), 0);
    }
    EXPECT_EQ(writertest::colourTexts(image.block), writertest::colourTexts(library.block));
    EXPECT_EQ(storagetest::documentText(image.storage), storagetest::documentText(library.storage));
}

}  // namespace
