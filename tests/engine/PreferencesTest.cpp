// The preferences record: its file size, where each field lies in the file, the defaults, and reading
// back what was written, with stored texts kept inside their fields.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/Preferences.h"
#include "foundation/CFail.h"

namespace {

// Checks the bytes that encodePreferences writes and decodePreferences reads against offsets
// written out here by hand. The layout test first shows that the rows of each field table join
// without a gap, then looks fields up by name. The other tests fill a record, encode it into a
// buffer of kPreferencesBytes, and either inspect single 16-bit units or decode the buffer and
// compare. A family block lies in the file twice, at 24 for word processing and at 4190 for the
// spreadsheet, so a position inside one is written as that base plus the family offset.
struct OffsetRow {
    const char* name;
    std::int32_t offset;
};

// Offsets from the start of the file. The two families take 4190 - 24 = 8356 - 4190 = 4166 bytes
// each, and a text such as logFolderName takes 8870 - 8358 = 512.
const OffsetRow kRecordOffsets[] = {
    {"mainWindowOption", 2},     {"dumpParamBlocks", 4},   {"showIntermediateXml", 6}, {"showFinalDocument", 8},
    {"noAskContextMenu", 10},    {"noAskDefaultApp", 12},  {"noAskManyFiles", 14},     {"noAskOtherFiles", 16},
    {"otherFilesAnswer", 18},    {"dateNames", 20},        {"diagnosticCopy", 22},     {"wordProcessing", 24},
    {"spreadsheet", 4190},       {"logMode", 8356},        {"logFolderName", 8358},    {"notifyFlags", 8870},
    {"logFolderParent", 8872},   {"soundName", 9384},      {"soundsFolder", 9896},     {"storyOptions", 10410},
    {"placementSaved", 10528},   {"windowTop", 10530},     {"windowLeft", 10532},      {"windowHeight", 10534},
    {"windowWidth", 10536},
};

// Offsets from the start of a family block, not of the file: the spreadsheet's appName lies at
// 4190 + 1604 = 5794. The last text starts at 3654, and its 512 bytes reach 4166, the size of the
// block.
const OffsetRow kFamilyOffsets[] = {
    {"convertTo", 0},       {"saveMode", 64},         {"storedDrive", 66},          {"storedName", 578},
    {"storedParent", 1090}, {"openMode", 1602},       {"appName", 1604},            {"applicationFolder", 2116},
    {"currentDrive", 2628}, {"currentName", 3140},    {"unusedAfterCurrentName", 3652}, {"currentParent", 3654},
};

// A name the table lacks gives -1, which no expected offset equals, so a renamed or dropped field
// fails the layout test.
std::int32_t offsetOf(const PreferenceField* fields, std::int32_t count, const char* name) {
    for (std::int32_t i = 0; i < count; ++i)
        if (std::strcmp(fields[i].name, name) == 0) return fields[i].offset;
    return -1;
}

// Rows in file order that leave no byte out and none twice.
std::int32_t coveredBytes(const PreferenceField* fields, std::int32_t count) {
    std::int32_t end = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        EXPECT_EQ(fields[i].offset, end) << fields[i].name;
        // Continues from the row's own offset rather than from the expected one, so a single gap
        // is reported once and not again at each later row.
        end = fields[i].offset + fields[i].width;
    }
    return end;
}

// The low byte comes first: 0x03 0x80 reads as 0x8003. The offset counts bytes, not units.
std::uint16_t unitAt(const std::uint8_t* bytes, std::int32_t offset) {
    return static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

TEST(PreferencesTest, LayoutOfTheFile) {
    // The checks inside coveredBytes show only that rows join; the returned end shows that the
    // last row reaches the end of the record.
    EXPECT_EQ(coveredBytes(preferenceFields, preferenceFieldCount), kPreferencesBytes);
    EXPECT_EQ(coveredBytes(familyPreferenceFields, familyPreferenceFieldCount), kFamilyPreferencesBytes);
    // Two neighbours of equal width could change places and still join without a gap, so the names
    // are checked as well.
    for (const OffsetRow& row : kRecordOffsets)
        EXPECT_EQ(offsetOf(preferenceFields, preferenceFieldCount, row.name), row.offset) << row.name;
    for (const OffsetRow& row : kFamilyOffsets)
        EXPECT_EQ(offsetOf(familyPreferenceFields, familyPreferenceFieldCount, row.name), row.offset) << row.name;
}

TEST(PreferencesTest, DefaultsInTheFile) {
    Preferences preferences;
    // A nonzero fill makes a member that clearPreferences skipped show up in the count of nonzero
    // bytes below.
    std::memset(static_cast<void*>(&preferences), 0x5A, sizeof preferences);
    clearPreferences(preferences);
    std::uint8_t bytes[kPreferencesBytes];
    encodePreferences(preferences, bytes);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes + 24)), "RTF");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes + 4190)), "CSV");
    EXPECT_EQ(unitAt(bytes, 24 + 1602), 0xFFFF) << "open mode not resolved";
    EXPECT_EQ(unitAt(bytes, 4190 + 1602), 0xFFFF);
    std::int32_t nonZero = 0;
    for (std::uint8_t byte : bytes) nonZero += byte != 0 ? 1 : 0;
    // Three letters of RTF, three of CSV, and two 0xFF bytes for the open mode of each family: 10
    // in all.
    EXPECT_EQ(nonZero, 3 + 3 + 2 + 2) << "everything else is zero";
}

TEST(PreferencesTest, WrittenValuesReadBack) {
    Preferences written;
    clearPreferences(written);
    written.dumpParamBlocks = 1;
    written.notifyFlags = 0x8003;
    written.spreadsheet.openMode = kOpenWithSpecificApplication;
    assignCString(written.spreadsheet.appName, "gnumeric");
    // A negative value is stored in two's complement: -7 becomes 0xFFF9, at 10410 + 19 * 2 =
    // 10448.
    written.storyOptions[19] = -7;
    written.windowWidth = 1024;
    written.unusedBeforePlacement[5] = 9;
    std::uint8_t bytes[kPreferencesBytes];
    encodePreferences(written, bytes);
    EXPECT_EQ(unitAt(bytes, 8870), 0x8003);
    EXPECT_EQ(unitAt(bytes, 10410 + 38), 0xFFF9);
    EXPECT_EQ(unitAt(bytes, 4190 + 1604), 8) << "length unit of the application's name";

    Preferences read;
    clearPreferences(read);
    ASSERT_EQ(decodePreferences(bytes, kPreferencesBytes, read), 0);
    // memcmp also sees the units behind each text and any padding, so both records have to start
    // from clearPreferences.
    EXPECT_EQ(std::memcmp(&read, &written, sizeof read), 0);
}

// Strings are built in place with whatever their units held before: the file carries the texts alone,
// never the bytes after them, so saving the same settings writes the same file.
TEST(PreferencesTest, BytesAfterTheTextsAreNotWritten) {
    Preferences clean;
    clearPreferences(clean);
    Preferences untidy;
    std::memset(static_cast<void*>(&untidy), 0xA5, sizeof untidy);
    clearPreferences(untidy);
    for (Preferences* record : {&clean, &untidy}) {
        assignCString(record->soundsFolder, "/usr/share/sounds/");
        assignCString(record->wordProcessing.currentName, "Reports");
    }
    // Unit 0 holds the length and units 1 to 18 the text, so the first spare unit is 19. An empty
    // text uses unit 0 alone, and "CSV" with its 0 uses four bytes, hence the other two starts.
    std::memset(untidy.soundsFolder.units + 19, 0xEE, sizeof untidy.soundsFolder.units - 19 * 2);
    std::memset(untidy.logFolderName.units + 1, 0x7F, sizeof untidy.logFolderName.units - 2);
    std::memset(untidy.spreadsheet.convertTo + 4, 'x', kConvertToBytes - 4);

    std::uint8_t cleanBytes[kPreferencesBytes];
    std::uint8_t untidyBytes[kPreferencesBytes];
    encodePreferences(clean, cleanBytes);
    encodePreferences(untidy, untidyBytes);
    for (std::int32_t i = 0; i < kPreferencesBytes; ++i) ASSERT_EQ(untidyBytes[i], cleanBytes[i]) << "byte " << i;
    EXPECT_EQ(unitAt(cleanBytes, 9896), 18) << "the sounds folder's length";
    EXPECT_EQ(unitAt(cleanBytes, 9896 + 2 * 18), u'/');
}

// The bytes no setting lives in (a family's two after its current folder's name among them) are written
// as they were read: a preferences file read and saved again is the same file.
TEST(PreferencesTest, AFileReadAndSavedAgainIsTheSameFile) {
    Preferences settings;
    clearPreferences(settings);
    assignCString(settings.wordProcessing.currentName, "Reports");
    settings.notifyFlags = kNotifyShowSummary;
    std::uint8_t file[kPreferencesBytes];
    encodePreferences(settings, file);
    struct Block {
        const PreferenceField* fields;
        std::int32_t count;
        std::int32_t base;
    };
    // The record's own table holds each family as one row, so the unused bytes inside a family are
    // reached only through the family table at both bases.
    const Block blocks[] = {{preferenceFields, preferenceFieldCount, 0},
                            {familyPreferenceFields, familyPreferenceFieldCount, 24},
                            {familyPreferenceFields, familyPreferenceFieldCount, 4190}};
    // Counts up so that each of the 88 unused bytes gets its own nonzero value, 0x11 to 0x68, and
    // a moved byte is noticed as well as a lost one.
    std::uint8_t filler = 0x11;
    std::int32_t unusedBytes = 0;
    for (const Block& block : blocks) {
        for (std::int32_t i = 0; i < block.count; ++i) {
            const PreferenceField& field = block.fields[i];
            if (std::strncmp(field.name, "unused", 6) != 0) continue;
            for (std::int32_t byte = 0; byte < field.width; ++byte) file[block.base + field.offset + byte] = filler++;
            unusedBytes += field.width;
        }
    }
    // Fields are picked by the prefix of their name; without this sum, a renamed one would drop
    // out of the test unnoticed.
    ASSERT_EQ(unusedBytes, 2 + 2 + 78 + 2 + 2 + 2) << "every unused field of the record and of both families";

    Preferences read;
    clearPreferences(read);
    ASSERT_EQ(decodePreferences(file, kPreferencesBytes, read), 0);
    std::uint8_t saved[kPreferencesBytes];
    encodePreferences(read, saved);
    for (std::int32_t i = 0; i < kPreferencesBytes; ++i) ASSERT_EQ(saved[i], file[i]) << "byte " << i;
}

TEST(PreferencesTest, BadFileContentsAreKeptInBounds) {
    Preferences preferences;
    clearPreferences(preferences);
    std::uint8_t bytes[kPreferencesBytes];
    encodePreferences(preferences, bytes);
    // The size has to match exactly: one byte more or less is refused.
    EXPECT_EQ(decodePreferences(bytes, kPreferencesBytes + 1, preferences), result::kNullObject);
    EXPECT_EQ(decodePreferences(bytes, kPreferencesBytes - 1, preferences), result::kNullObject);

    std::memset(bytes + 24, 'A', kConvertToBytes);     // "Convert to" without its 0
    // 0x012C is 300, but the 512 bytes of the field hold 256 units including the length. Decoding
    // still succeeds and cuts the length down to kPascalCapacity.
    bytes[9384] = 0x2C;                                 // soundName's length: 300 units
    bytes[9385] = 0x01;
    ASSERT_EQ(decodePreferences(bytes, kPreferencesBytes, preferences), 0);
    EXPECT_EQ(std::strlen(preferences.wordProcessing.convertTo), static_cast<std::size_t>(kConvertToBytes - 1));
    EXPECT_EQ(preferences.soundName.length(), kPascalCapacity);
}

}  // namespace
