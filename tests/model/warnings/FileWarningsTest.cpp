// The warnings of one file: a kind at a place told once, and what a file holds and tells bounded however
// many places of a kind the input warns at, the rest of a kind counted and told as "and N more".
#include <gtest/gtest.h>

#include <string>

#include "foundation/encoding/Utf8Codec.h"
#include "model/warnings/FileWarnings.h"

namespace {

constexpr WarningKind kMissingChunk = WarningKind::embeddedDocumentLeftOut;
constexpr WarningKind kStoredTwice = WarningKind::partStoredTwice;

std::string warnedPlace(int number) {
    return "chunk" + std::to_string(number) + ".docx";
}

std::u16string warnedLine(int number) {
    return utf8ToUtf16String("the embedded document '" + warnedPlace(number) + "' is missing");
}

void addMissingChunks(FileWarnings& warnings, int first, int end) {
    for (int number = first; number < end; ++number)
        warnings.add(kMissingChunk, warnedPlace(number), warnedLine(number));
}

std::string fileWarningsTold(const FileWarnings& warnings) {
    return utf16ToUtf8String(warnings.told());
}

// The lines of the missing chunks numbered first to before end, "; " between them.
std::string missingChunkLines(int first, int end) {
    std::string text;
    for (int number = first; number < end; ++number) {
        if (number > first) text += "; ";
        text += utf16ToUtf8String(warnedLine(number));
    }
    return text;
}

TEST(FileWarnings, AKindAtAPlaceIsToldOnceAndFewPlacesAreToldWhole) {
    FileWarnings warnings;
    EXPECT_TRUE(warnings.empty());
    addMissingChunks(warnings, 0, 3);
    addMissingChunks(warnings, 0, 3);
    warnings.add(kStoredTwice, warnedPlace(0), u"stored twice");
    EXPECT_EQ(warnings.all().size(), 4u);
    EXPECT_TRUE(warnings.has(kMissingChunk));
    EXPECT_TRUE(warnings.has(kStoredTwice));
    EXPECT_FALSE(warnings.has(WarningKind::charactersLeftOut));
    EXPECT_EQ(warnings.countedPastKept(kMissingChunk), 0);
    EXPECT_EQ(fileWarningsTold(warnings), missingChunkLines(0, 3) + "; stored twice");
}

// A document with 200,000 missing chunks holds a few lines and tells one short line naming the rest.
TEST(FileWarnings, AKindPastItsKeptPlacesIsCountedAndToldAsHowManyMore) {
    constexpr int kChunks = 200000;
    constexpr int kKept = static_cast<int>(kKeptWarningPlacesPerKind);
    FileWarnings warnings;
    addMissingChunks(warnings, 0, kChunks);
    EXPECT_EQ(warnings.all().size(), kKeptWarningPlacesPerKind);
    EXPECT_EQ(warnings.countedPastKept(kMissingChunk), kChunks - kKept);
    EXPECT_TRUE(warnings.has(kMissingChunk));
    const std::string told = fileWarningsTold(warnings);
    EXPECT_EQ(told, missingChunkLines(0, kKept) + "; and 199995 more");
    EXPECT_LT(told.size(), 1000u);
}

// Each kind keeps its own places, and its count follows its own last line.
TEST(FileWarnings, EachKindIsBoundedApartAndItsCountFollowsItsLines) {
    FileWarnings warnings;
    addMissingChunks(warnings, 0, 1);
    warnings.add(kStoredTwice, "a.xml", u"a stored twice");
    addMissingChunks(warnings, 1, 8);
    warnings.add(kStoredTwice, "b.xml", u"b stored twice");
    EXPECT_EQ(fileWarningsTold(warnings),
              missingChunkLines(0, 1) + "; a stored twice; " + missingChunkLines(1, 5) + "; and 3 more; b stored twice");
    EXPECT_EQ(warnings.countedPastKept(kStoredTwice), 0);
}

// A place met again past the kept ones counts once while the remembered places last; past them the count
// goes on without remembering, so it stays bounded and becomes approximate.
TEST(FileWarnings, APlaceMetAgainPastTheKeptOnesCountsOnceWhileRemembered) {
    constexpr int kKept = static_cast<int>(kKeptWarningPlacesPerKind);
    FileWarnings warnings;
    addMissingChunks(warnings, 0, 10);
    addMissingChunks(warnings, 0, 10);
    EXPECT_EQ(warnings.countedPastKept(kMissingChunk), 10 - kKept);
    EXPECT_EQ(fileWarningsTold(warnings), missingChunkLines(0, kKept) + "; and 5 more");

    constexpr int kRemembered = static_cast<int>(kMostCountedWarningPlacesRemembered);
    FileWarnings many;
    addMissingChunks(many, 0, kKept + kRemembered + 10);
    addMissingChunks(many, kKept, kKept + kRemembered);
    EXPECT_EQ(many.countedPastKept(kMissingChunk), kRemembered + 10);
    addMissingChunks(many, kKept + kRemembered, kKept + kRemembered + 10);
    EXPECT_EQ(many.countedPastKept(kMissingChunk), kRemembered + 20);
    EXPECT_EQ(many.all().size(), kKeptWarningPlacesPerKind);
}

// The import's warnings and the export's are one file's: a place both counted counts once.
TEST(FileWarnings, AddingAnotherFilesWarningsKeepsTheBoundAndCountsEachPlaceOnce) {
    FileWarnings imported;
    addMissingChunks(imported, 0, 10);
    FileWarnings exported;
    addMissingChunks(exported, 5, 15);
    exported.add(kStoredTwice, "a.xml", u"a stored twice");

    FileWarnings file;
    file.addAll(imported);
    EXPECT_EQ(fileWarningsTold(file), fileWarningsTold(imported));
    file.addAll(exported);
    EXPECT_EQ(file.all().size(), kKeptWarningPlacesPerKind + 1);
    EXPECT_EQ(file.countedPastKept(kMissingChunk), 10);
    EXPECT_EQ(fileWarningsTold(file), missingChunkLines(0, 5) + "; and 10 more; a stored twice");

    file.clear();
    EXPECT_TRUE(file.empty());
    EXPECT_EQ(file.countedPastKept(kMissingChunk), 0);
    EXPECT_EQ(fileWarningsTold(file), "");
    addMissingChunks(file, 0, 6);
    EXPECT_EQ(fileWarningsTold(file), missingChunkLines(0, 5) + "; and 1 more");
}

}  // namespace
