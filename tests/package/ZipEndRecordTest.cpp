// A zip package found by its end record, over packages written field by field: behind a stub or not,
// with zip64 end records, and the tail handed over being only part of the file.
#include <gtest/gtest.h>

#include <span>
#include <string>

#include "package/ZipEndRecord.h"
#include "tests/package/ZipBuilder.h"

namespace {

using testsupport::storedEntry;

bool tailOfHoldsEndRecord(const std::string& file, std::size_t tailBytes) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(file.data());
    const std::size_t taken = std::min(tailBytes, file.size());
    return tailHoldsZipEndRecord(std::span(bytes + file.size() - taken, taken), file.size());
}

TEST(ZipEndRecord, ArchivesAreFoundWhereverTheyBegin) {
    const std::string stub(4000, 'S');
    const std::vector<testsupport::ZipEntryFields> entries = {storedEntry("word/document.xml", "<w:document/>")};
    const struct {
        const char* title;
        testsupport::ZipArchiveFields archive;
    } cases[] = {
        {"a plain archive", {}},
        {"behind a stub", {stub, false, false}},
        {"behind a stub, offsets adjusted", {stub, true, false}},
        {"behind a stub, with zip64 end records", {stub, false, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const std::string file = testsupport::zipBytes(entries, c.archive);
        EXPECT_TRUE(tailOfHoldsEndRecord(file, zipend::kSearchedTailBytes));
        // The record is the file's last bytes; zip64 markers need the locator before it in the tail too.
        EXPECT_EQ(tailOfHoldsEndRecord(file, zipend::kRecordBytes), !c.archive.zip64EndRecords);
        // Without its last byte the record is cut short, wherever the tail begins.
        const std::string cut = file.substr(0, file.size() - 1);
        EXPECT_FALSE(tailOfHoldsEndRecord(cut, zipend::kSearchedTailBytes));
    }
}

TEST(ZipEndRecord, ATailLargerThanTheFileOrTooShortHoldsNone) {
    const std::string file = testsupport::zipBytes({storedEntry("a.xml", "<a/>")});
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(file.data());
    EXPECT_FALSE(tailHoldsZipEndRecord(std::span(bytes, file.size()), file.size() - 1));
    EXPECT_FALSE(tailHoldsZipEndRecord(std::span(bytes + file.size() - 21, 21), file.size()));
}

}  // namespace
