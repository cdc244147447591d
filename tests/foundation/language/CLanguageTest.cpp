/*
 * Checks how CLanguage turns three text files in the program's folder into answers about language
 * ids, script tags and character encodings. Constructing a CLanguage reads the files, so a test
 * must point the Program folder at them and put them in place before it builds the object. Tests
 * on the first fixture use small files, some with malformed lines; tests on the second read the
 * shipped files and also run the line parsers over them directly. Large sets of look-ups travel
 * one path: a LookUpCase goes through answer to the matching method. The folder setting and the
 * pointer behind languageTables() live outside the objects, so they can carry over from one test
 * to the next.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/CFail.h"
#include "foundation/language/CLanguage.h"
#include "foundation/language/UIStrings.h"
#include "foundation/language/LanguageDataLines.h"
#include "platform/process/AllocationFailure.h"
#include "platform/files/Folders.h"
#include "resources/UIStringIds.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ReplacedFolders.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using testsupport::readBytes;
using testsupport::writeBytes;

// Tests loop over these names to copy, empty or remove the files, so a name added here joins all
// of those loops and needs a fixture file of the same name.
const char* const kDataFiles[] = {"characters.map", "characters.exp", "characters.blk"};

std::string fixture(const std::string& name) {
    return std::string(VDK_TEST_DATA_DIR) + "/language/" + name;
}

// The program's folder points at a temporary folder holding the data files the test gives.
class CLanguageTest : public ::testing::Test {
protected:
    // The folder member is built before SetUp and destroyed after TearDown, so the directory
    // exists for as long as the Program folder points at it.
    void SetUp() override { testsupport::replaceFolder(platform::Folder::Program, folder.path()); }
    void TearDown() override { testsupport::replaceFolder(platform::Folder::Program, ""); }

    // Kept out of SetUp because several tests write their own files instead. Calling it again
    // overwrites all three files, which brings back one that a test has removed.
    void copyFixtures() {
        for (const char* name : kDataFiles) writeBytes(folder.file(name), readBytes(fixture(name)));
    }

    // GoogleTest builds a new fixture object for each test, so files written by one test are not
    // seen by the next.
    testsupport::TemporaryFolder folder;
};

// The look-ups take the name as a writable text and cut it in place.
std::uint16_t idOf(const CLanguage& tables, const char* name) {
    // The copy gives the look-up a buffer it may write to. Passing the literal itself would have
    // it write into constant memory, and the cut would spoil the name for a failure message.
    std::string text(name);
    return tables.languageId(text.data());
}

std::uint32_t tagOf(const CLanguage& tables, const char* name) {
    std::string text(name);
    return tables.scriptTag(text.data());
}

enum class LookUp { LanguageId, ScriptTag, Encoding };

// One row of a look-up table. The kind decides which inputs count: the name for ids and tags, the
// unit and language for encodings. Inputs that do not count are filled with nullptr or 0.
struct LookUpCase {
    LookUp kind;
    const char* name;       // languageId and scriptTag
    std::uint16_t unit;     // encodingOfChar
    std::uint16_t language;  // encodingOfChar
    // Wide enough for a whole four-letter script tag; the 16-bit language ids are widened to it
    // before they are compared.
    std::uint32_t expected;
    const char* why;
};

constexpr LookUp kId = LookUp::LanguageId;
constexpr LookUp kTag = LookUp::ScriptTag;
constexpr LookUp kCode = LookUp::Encoding;

// Sends a row to the one method its kind names. An Encoding row has a null name, so it must never
// reach idOf or tagOf, which build a std::string from it.
std::uint32_t answer(const CLanguage& tables, const LookUpCase& c) {
    switch (c.kind) {
        case LookUp::LanguageId: return idOf(tables, c.name);
        case LookUp::ScriptTag: return tagOf(tables, c.name);
        case LookUp::Encoding: return static_cast<std::uint32_t>(tables.encodingOfChar(c.unit, c.language));
    }
    // Not reached for the three kinds above; it gives the function a value on the path after the
    // switch.
    return 0;
}

TEST_F(CLanguageTest, AnswersTheLookUpsFromItsThreeFiles) {
    copyFixtures();
    CLanguage tables;
    // Encodings are expected in decimal, while the data files write them in hexadecimal: 500 in a
    // file is 0x500, so 1280 here. A 0 from a block turns into 1280, but a 0 from an exception
    // stays 0. U+4E00 and U+4E01 are neighbours chosen to tell the sources apart: the first has an
    // exception and answers 1282, the second is left to the language. The name "70000" guards
    // against truncation, since its low 16 bits would give 4464 instead of the default 1033.
    const LookUpCase cases[] = {
        {kId, "en-US", 0, 0, 1033, "a region part is cut off"},
        {kId, "fr-CA", 0, 0, 1036, "a section named in capitals answers lower case"},
        {kId, "Ja", 0, 0, 1041, "letter case does not count"},
        {kId, "nonum", 0, 0, 0, "a header without a number gives 0"},
        {kId, "one", 0, 0, 0, "a header with one blank: its word is no number"},
        {kId, "bare", 0, 0, 1028, "a header whose only word is the number"},
        {kId, "last", 0, 0, 7777, "the last section of the file"},
        {kId, "xx-YY", 0, 0, 1033, "no section: the default"},
        {kId, "", 0, 0, 1033, "an empty name"},
        {kId, "-en", 0, 0, 1033, "cut at its first '-', nothing is left"},
        {kId, "toolongname", 0, 0, 1033, "a section name longer than 7 characters is refused"},
        {kId, "broken", 0, 0, 1033, "a header without ']' starts no section"},
        {kId, "1049", 0, 0, 1049, "a name that begins with a digit is its own number"},
        {kId, "2052-x", 0, 0, 2052, "the number ends at the first non-digit"},
        {kId, "70000", 0, 0, 1033, "a number beyond 16 bits is no language id"},
        {kTag, "ja-JP", 0, 0, scriptTagValue("Jpan"), "the first script entry"},
        {kTag, "en", 0, 0, scriptTagValue("Latn"), "the first section of a name wins"},
        {kTag, "nonum", 0, 0, scriptTagValue("Cyrl"), ""},
        {kTag, "ko", 0, 0, scriptTagValue("Hang"), "an entry line without brackets is skipped, not counted"},
        {kTag, "zh-Hant-TW", 0, 0, scriptTagValue("Hans"), "answered from the primary subtag"},
        {kTag, "xx", 0, 0, kLatinScriptTag, "no section: Latin"},
        {kTag, "bare", 0, 0, kLatinScriptTag, "a section without script entries: Latin"},
        {kCode, nullptr, 'A', 1033, 1280, "a block marked 0"},
        {kCode, nullptr, 0x0000, 1033, 1280, "an exception line without a code is skipped"},
        {kCode, nullptr, 0x0152, 1033, 1280, "an exception in a block of another encoding"},
        {kCode, nullptr, 0x0153, 1033, 1281, "an exception line without an encoding is skipped"},
        {kCode, nullptr, 0x0100, 1033, 1281, "the first line of a low bound wins"},
        {kCode, nullptr, 0x01A0, 1033, 1280, "in no block"},
        {kCode, nullptr, 0x20AC, 1033, 0, "an exception is answered as it stands, 0 included"},
        {kCode, nullptr, 0x00E9, 1033, 1280, "an exception line without ';' is skipped"},
        {kCode, nullptr, 0x00EA, 1033, 1280, "an exception line without a blank is skipped"},
        {kCode, nullptr, 0x0416, 1049, 1282, ""},
        {kCode, nullptr, 0x03B1, 1032, 1283, ""},
        {kCode, nullptr, 0x0E01, 1054, 1053, ""},
        {kCode, nullptr, 0x0627, 1025, 1280, "a block line without a second ';' has the encoding 0"},
        {kCode, nullptr, 0x05D0, 1037, 1280, "a single byte after the second ';' is no encoding"},
        {kCode, nullptr, 0x0530, 1067, 1280, "a block line without '.' is skipped"},
        {kCode, nullptr, 0x0700, 1114, 1280, "a block line without a high bound is skipped"},
        {kCode, nullptr, 0x2000, 1033, 1280, "a block whose high bound is below its low is skipped"},
        {kCode, nullptr, 0x4E00, 1041, 1282, "the exceptions answer before the blocks"},
        {kCode, nullptr, 0x4E01, 1041, 1056, "0xFFFF: Japanese"},
        {kCode, nullptr, 0x4E01, 1033, 1056, "0xFFFF: any other language is Japanese"},
        {kCode, nullptr, 0x4E01, 1042, 1058, "0xFFFF: Korean"},
        {kCode, nullptr, 0x4E01, 1028, 1059, "0xFFFF: Traditional Chinese"},
        {kCode, nullptr, 0x3042, 2052, 1057, "0xFFFF: Simplified Chinese"},
        {kCode, nullptr, 0xFFFF, 1033, 1280, "in no table"},
    };
    for (const LookUpCase& c : cases) {
        // EXPECT rather than ASSERT lets the remaining rows run after a mismatch. The null name of
        // an encoding row is replaced before it is streamed, and the unit is printed in
        // hexadecimal to match the data files.
        EXPECT_EQ(answer(tables, c), c.expected)
            << (c.name ? c.name : "") << " U+" << std::hex << c.unit << std::dec << " (" << c.why << ")";
    }
}

TEST_F(CLanguageTest, KeepsEachSectionsTextsCutToTheirFields) {
    copyFixtures();
    CLanguage tables;
    // An array rather than a pointer to a literal, because findLanguage shortens the text in
    // place: "en-GB" becomes "en", the section that is then found.
    char name[] = "en-GB";
    const LanguageRecord* english = tables.findLanguage(name);
    EXPECT_STREQ(name, "en");  // the caller's text is cut
    ASSERT_NE(english, nullptr);
    EXPECT_STREQ(english->description, "English (United States)");

    char japanese[] = "ja";
    const LanguageRecord* record = tables.findLanguage(japanese);
    ASSERT_NE(record, nullptr);
    const char* tags[] = {"Jpan", "Hani", "Hira", "Kana"};  // the fifth entry does not fit
    // Takes exactly four characters from each tag, so the comparison does not depend on a
    // terminator after them. The tags array must hold at least kScriptEntryCount texts.
    for (int i = 0; i < kScriptEntryCount; ++i) EXPECT_EQ(std::string(record->scripts[i].tag, 4), tags[i]);
    EXPECT_STREQ(record->scripts[3].name, "Katakana");

    char chinese[] = "zh";
    record = tables.findLanguage(chinese);
    ASSERT_NE(record, nullptr);
    // The expected text ends in a blank because the cut falls by length, in the middle of the
    // name, and nothing is trimmed afterwards.
    EXPECT_STREQ(record->scripts[0].name, "Han Simplified, a name ");  // 23 characters

    char one[] = "one";
    record = tables.findLanguage(one);
    ASSERT_NE(record, nullptr);
    // The header's single word is no number, and it is not kept as a description either: the
    // record exists with an empty text.
    EXPECT_STREQ(record->description, "");
    // A null name finds no record. This differs from an unknown name given to languageId, which
    // answers with the default id.
    EXPECT_EQ(tables.findLanguage(nullptr), nullptr);
}

TEST_F(CLanguageTest, ReadsCarriageReturnLinesAndStopsAtTheLastLineFeed) {
    // Two things are tried at once: a carriage return before the line feed must not end up in the
    // number or the script name, and the [it] line has no line feed, so it must not be read.
    writeBytes(folder.file("characters.map"), "[de] German 1031\r\n [Latn] Latin\r\n[it] Italian 1040");
    writeBytes(folder.file("characters.exp"), "0152 OE; 500\r\n");
    writeBytes(folder.file("characters.blk"), "0100..017F; Latin Extended-A; 501\r\n0400..04FF; Cyrillic; 502");
    CLanguage tables;
    EXPECT_EQ(idOf(tables, "de"), 1031);
    char german[] = "de";
    EXPECT_STREQ(tables.findLanguage(german)->scripts[0].name, "Latin");
    EXPECT_EQ(idOf(tables, "it"), 1033);  // after the last line feed: not read
    // From the exception line: 500 in hexadecimal is 1280. Its neighbour U+0153 has no exception
    // and falls to the block 0100..017F, whose 501 is 1281.
    EXPECT_EQ(tables.encodingOfChar(0x0152, 1033), 1280);
    EXPECT_EQ(tables.encodingOfChar(0x0153, 1033), 1281);
    // U+0416 lies inside 0400..04FF, but that line lacks its line feed. The answer is therefore
    // the 1280 of a unit in no block, not the 1282 that its 502 would give.
    EXPECT_EQ(tables.encodingOfChar(0x0416, 1033), 1280);
}

// ASCII units are answered from a table of their own, which must follow the files as the trees do.
TEST_F(CLanguageTest, AsciiUnitsFollowTheTablesAsReadAndReadAgain) {
    writeBytes(folder.file("characters.map"), "[ja] Japanese 1041\n");
    writeBytes(folder.file("characters.exp"), "0041 A; 502\n");
    writeBytes(folder.file("characters.blk"), "0000..003F; Low; FFFF\n0040..007F; High; 501\n");
    CLanguage tables;
    // 'A' is 0x41, which is also inside the block 0040..007F with 501, so 0x502 shows that the
    // exception goes first.
    EXPECT_EQ(tables.encodingOfChar('A', 1033), 0x502) << "an exception";
    EXPECT_EQ(tables.encodingOfChar('B', 1033), 0x501) << "a block";
    // '1' is 0x31, inside 0000..003F. That block is marked FFFF, so the same unit answers 1058 for
    // language 1042 and 1056 for 1041.
    EXPECT_EQ(tables.encodingOfChar('1', 1042), 1058) << "a block left to the language";
    EXPECT_EQ(tables.encodingOfChar('1', 1041), 1056);

    writeBytes(folder.file("characters.exp"), "");
    writeBytes(folder.file("characters.blk"), "0000..007F; Basic Latin; 0\n");
    // The two files are read again separately to show that each read renews the ASCII answers.
    // After this one the exception for 'A' is gone, but the old block still gives 0x501.
    tables.readExceptions();
    EXPECT_EQ(tables.encodingOfChar('A', 1033), 0x501) << "the exceptions read again, the blocks not yet";
    tables.readBlocks();
    EXPECT_EQ(tables.encodingOfChar('A', 1033), 1280);
    // This unit answered 1058 before. The new block is marked 0 rather than FFFF, so the language
    // no longer matters.
    EXPECT_EQ(tables.encodingOfChar('1', 1042), 1280);

    std::filesystem::remove(folder.file("characters.blk"));
    EXPECT_THROW(tables.readBlocks(), CFail);
    EXPECT_EQ(tables.encodingOfChar('B', 1033), 1280) << "a failed read leaves the answers to what was read";
}

TEST_F(CLanguageTest, EmptyFilesGiveEmptyTables) {
    for (const char* name : kDataFiles) writeBytes(folder.file(name), "");
    CLanguage tables;
    EXPECT_EQ(idOf(tables, "en"), 1033);
    EXPECT_EQ(tagOf(tables, "en"), kLatinScriptTag);
    // With no blocks there is nothing marked FFFF, so even a Han character asked for in Japanese
    // gets the plain default.
    EXPECT_EQ(tables.encodingOfChar(0x4E00, 1041), 1280);
    EXPECT_EQ(tables.zeroAnswer1(7), 0);
    EXPECT_EQ(tables.zeroAnswer2(7, 8), 0);
    EXPECT_EQ(tables.zeroAnswer4(7, 8, 9, 10), 0);
}

// Builds a CLanguage and returns the error of the CFail it throws, or 0 when construction
// succeeds. The object is local to the try block, so a successful one is already destroyed when
// this returns.
std::int16_t constructionFailure() {
    try {
        CLanguage tables;
    } catch (const CFail& fail) {
        EXPECT_STREQ(fail.fileName, "BLanguage");
        return fail.error;
    }
    return 0;
}

TEST_F(CLanguageTest, AMissingFileFailsWithItsOpenErrorAndRegistersNothing) {
    for (const char* missing : kDataFiles) {
        // Restores the file removed in the previous round, so exactly one file is missing each
        // time.
        copyFixtures();
        std::filesystem::remove(folder.file(missing));
        EXPECT_EQ(constructionFailure(), 2) << missing;
        // C++ does not run the destructor of an object whose constructor threw, so the failing
        // constructor itself must leave no pointer registered.
        EXPECT_EQ(languageTables(), nullptr);
    }
}

TEST_F(CLanguageTest, TablesReadBeforeAFailingFileStay) {
    copyFixtures();
    std::filesystem::remove(folder.file("characters.exp"));
    // The Unread constructor reads nothing, which lets the test call the reading steps one by one
    // and keep the object after one of them throws. A failure in the ordinary constructor would
    // leave no object to ask.
    CLanguage tables(CLanguage::Unread{});
    tables.readLanguages();
    try {
        tables.readExceptions();
        ADD_FAILURE() << "a missing file was read";
    } catch (const CFail& fail) {
        EXPECT_EQ(fail.error, 2);
    }
    EXPECT_EQ(idOf(tables, "fr"), 1036);
    EXPECT_EQ(tables.encodingOfChar(0x0416, 1049), 1280);  // the blocks were never read
    EXPECT_EQ(languageTables(), nullptr);  // tables made this way are not registered
}

TEST_F(CLanguageTest, RegistersItselfUntilItIsDestroyed) {
    copyFixtures();
    EXPECT_EQ(languageTables(), nullptr);
    {
        // The inner scope ends the object's life before the last check, which needs the destructor
        // to have cleared the registration.
        CLanguage tables;
        EXPECT_EQ(languageTables(), &tables);
    }
    EXPECT_EQ(languageTables(), nullptr);
}

TEST_F(CLanguageTest, EveryAllocationFailureFailsWith12AndLeaksNothing) {
    copyFixtures();
    // The program's texts are in place before any table is read, as at start-up.
    loadUniText(nullptr, uistring::kCharacterMapFileName);
    // Makes a later allocation fail in each round until construction gets through, which ends the
    // loop by the break. The count of allocations therefore need not be known here, and the limit
    // of 1000 stops a construction that would never succeed.
    for (std::int64_t n = 1;; ++n) {
        ASSERT_LT(n, 1000) << "construction never succeeds";
        platform::ScopedAllocationFailure failure(n);
        try {
            CLanguage tables;
            EXPECT_EQ(idOf(tables, "ja"), 1041);
            break;
        } catch (const CFail& fail) {
            EXPECT_EQ(fail.error, 12) << "allocation " << n;
        }
        // Reached only after a failed construction, since success leaves the loop above.
        EXPECT_EQ(languageTables(), nullptr);
    }
}

// The files that ship with the program, as the build copies them beside it.
class ShippedLanguageTables : public ::testing::Test {
protected:
    void SetUp() override { testsupport::replaceFolder(platform::Folder::Program, VDK_RUNTIME_DIR); }
    void TearDown() override { testsupport::replaceFolder(platform::Folder::Program, ""); }

    // Returns the raw bytes of a shipped file, so a test can compare its lines with what the
    // tables made of them.
    std::string shipped(const char* name) const { return readBytes(std::string(VDK_RUNTIME_DIR) + "/" + name); }
};

// Splits at line feeds and drops them, but keeps a carriage return. A last line without a line
// feed is returned too, although the tables do not read such a line.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST_F(ShippedLanguageTables, AnswerTheLanguagesAndCharactersTheImportersMeet) {
    CLanguage tables;
    // Here a section can be named by two subtags, unlike the fixture rows above, where zh-Hant-TW
    // answers from zh alone. Names such as zh-Hant and sr-Cyrl are exactly 7 characters, the
    // longest section name the tables accept.
    const LookUpCase cases[] = {
        {kId, "en-US", 0, 0, 1033, ""},       {kId, "en-GB", 0, 0, 1033, ""},
        {kId, "de-DE", 0, 0, 1031, ""},       {kId, "fr-FR", 0, 0, 1036, ""},
        {kId, "es-ES", 0, 0, 3082, ""},       {kId, "ja-JP", 0, 0, 1041, ""},
        {kId, "ko-KR", 0, 0, 1042, ""},       {kId, "zh-CN", 0, 0, 2052, ""},
        {kId, "ar-SA", 0, 0, 1025, ""},       {kId, "he-IL", 0, 0, 1037, ""},
        {kId, "ru-RU", 0, 0, 1049, ""},       {kId, "sr-Latn-RS", 0, 0, 9242, ""},
        {kId, "th-TH", 0, 0, 1054, ""},       {kId, "fil-PH", 0, 0, 1124, ""},
        {kId, "fa-IR", 0, 0, 1065, ""},       {kId, "ur-PK", 0, 0, 1056, ""},
        // Regions and scripts that Windows gives ids of their own, found by the first two subtags.
        {kId, "zh-TW", 0, 0, 1028, ""},       {kId, "zh-HK", 0, 0, 3076, ""},
        {kId, "zh-MO", 0, 0, 5124, ""},       {kId, "zh-Hant-TW", 0, 0, 31748, ""},
        {kId, "zh-Hans-CN", 0, 0, 2052, ""},  {kId, "zh-SG", 0, 0, 2052, ""},
        {kId, "sr-Cyrl-RS", 0, 0, 10266, ""}, {kId, "az-Cyrl-AZ", 0, 0, 2092, ""},
        {kTag, "zh-TW", 0, 0, scriptTagValue("Hant"), ""},
        {kTag, "ja-JP", 0, 0, scriptTagValue("Jpan"), ""},
        {kTag, "ko-KR", 0, 0, scriptTagValue("Hang"), ""},
        {kTag, "zh-CN", 0, 0, scriptTagValue("Hans"), ""},
        {kTag, "ar-SA", 0, 0, scriptTagValue("Arab"), ""},
        {kTag, "ru-RU", 0, 0, scriptTagValue("Cyrl"), ""},
        {kTag, "hi-IN", 0, 0, scriptTagValue("Deva"), ""},
        {kTag, "en-US", 0, 0, kLatinScriptTag, ""},
        {kCode, nullptr, 0x0105, 1045, 1281, "Latin Extended-A"},
        {kCode, nullptr, 0x011E, 1055, 1284, "Turkish only"},
        {kCode, nullptr, 0x0101, 1062, 1287, "Baltic"},
        {kCode, nullptr, 0x0416, 1049, 1282, "Cyrillic"},
        {kCode, nullptr, 0x03B1, 1032, 1283, "Greek"},
        {kCode, nullptr, 0x05D0, 1037, 1285, "Hebrew"},
        {kCode, nullptr, 0x0628, 1025, 1286, "Arabic"},
        {kCode, nullptr, 0x0E01, 1054, 1053, "Thai"},
        {kCode, nullptr, 0x0905, 1081, 1280, "Devanagari has no code page"},
        {kCode, nullptr, 0x6F22, 1041, 1056, "Han in Japanese"},
        {kCode, nullptr, 0x6F22, 2052, 1057, "Han in Simplified Chinese"},
        {kCode, nullptr, 0x6F22, 1028, 1059, "Han in Traditional Chinese"},
        {kCode, nullptr, 0x3042, 1033, 1056, "Hiragana"},
        {kCode, nullptr, 0xD55C, 1042, 1058, "Hangul"},
        {kCode, nullptr, 0xFF01, 1041, 1056, "full-width forms"},
    };
    for (const LookUpCase& c : cases) {
        EXPECT_EQ(answer(tables, c), c.expected)
            << (c.name ? c.name : "") << " U+" << std::hex << c.unit << std::dec << " (" << c.why << ")";
    }
    // Windows Latin 1 wherever its characters live.
    for (char16_t unit : std::u16string(u"Az\u00E9\u00FF\u0152\u0153\u0160\u0161\u0178\u017D\u017E\u0192\u02C6\u02DC"
                                        u"\u2013\u2014\u2018\u2019\u201C\u201D\u2022\u2026\u2030\u2039\u203A\u20AC\u2122")) {
        // Some of these sit among characters of another encoding: U+0152 belongs to Latin
        // Extended-A, where U+0105 answers 1281 above, yet it must answer 1280. The cast makes the
        // message show a number instead of a char16_t.
        EXPECT_EQ(tables.encodingOfChar(unit, 1033), 1280) << "U+" << std::hex << static_cast<int>(unit);
    }
}

// The theme's fallback fonts ask for the script of a language by its Windows id.
TEST_F(ShippedLanguageTables, AnswerTheScriptOfALanguageId) {
    CLanguage tables;
    // The id is 32 bits wide, and the last row checks that its upper half counts: 0x10411 cut to
    // 16 bits would be 0x0411, which is 1041, and would wrongly answer Jpan instead of Latin.
    const struct {
        std::uint32_t languageId;
        std::uint32_t expected;
    } cases[] = {
        {1041, scriptTagValue("Jpan")}, {1042, scriptTagValue("Hang")}, {2052, scriptTagValue("Hans")},
        {1025, scriptTagValue("Arab")}, {1049, scriptTagValue("Cyrl")}, {1033, kLatinScriptTag},
        {0, kLatinScriptTag},           {0x10411, kLatinScriptTag},
    };
    for (const auto& c : cases) EXPECT_EQ(tables.scriptForLanguage(c.languageId), c.expected) << c.languageId;
}

// A line the tables skip is a line lost from the shipped data: every line must read.
TEST_F(ShippedLanguageTables, HoldNoLineTheTablesSkip) {
    CLanguage tables;
    std::int32_t sections = 0;
    for (const std::string& line : linesOf(shipped("characters.map"))) {
        if (line.empty() || line[0] == '#') continue;
        // A leading blank marks a script entry that belongs to the section above it; any other
        // line left at this point must be a section header.
        if (line[0] == ' ') {
            ScriptEntry entry;
            EXPECT_TRUE(readScriptEntry(line, entry)) << line;
            continue;
        }
        LanguageRecord header;
        ASSERT_TRUE(readSectionHeader(line, header)) << line;
        ++sections;
        EXPECT_NE(header.languageId, 0) << line;
        // A copy, because findLanguage may cut the text and the header is still needed for the
        // comparison below.
        std::string name(header.name);
        const LanguageRecord* record = tables.findLanguage(name.data());
        ASSERT_NE(record, nullptr) << line;
        // The look-up returns the first section of a name, so a later one with other contents
        // shows up as a difference. The comparison stops at the scripts, which come from the
        // following lines and are not in a parsed header. It covers raw bytes, including those
        // after the end of each text, so both records must be filled alike.
        EXPECT_EQ(std::memcmp(record, &header, offsetof(LanguageRecord, scripts)), 0) << "a second section " << line;
        // A section without script entries would answer Latin without any sign that its data is
        // missing.
        EXPECT_NE(record->scripts[0].tag[0], 0) << line;
    }
    // Without this, an empty file would pass, because the loop would have nothing to check.
    EXPECT_GT(sections, 100);
    for (const char* file : {"characters.exp", "characters.blk"}) {
        for (const std::string& line : linesOf(shipped(file))) {
            if (line.empty() || line[0] == '#') continue;
            RangeRecord record;
            // The two files have different line formats, so each needs its own parser. The name is
            // wrapped in std::string because comparing two const char pointers would compare
            // addresses, not text.
            const bool read = std::string(file) == "characters.exp" ? readExceptionLine(line, record)
                                                                     : readBlockLine(line, record);
            EXPECT_TRUE(read) << file << ": " << line;
            EXPECT_NE(record.name[0], 0) << file << ": " << line;
        }
    }
}

}  // namespace
