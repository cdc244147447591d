#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/CFail.h"
#include "foundation/CRandom.h"
#include "foundation/language/CLanguage.h"
#include "model/storage/StorageValues.h"
#include "model/story/CStory.h"
#include "model/story/EscapedUnit.h"
#include "platform/files/Folders.h"
#include "tests/model/storage/StorageTestSupport.h"
#include "tests/model/story/StoryTestSupport.h"
#include "tests/support/LanguageTablesLoaded.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using storytest::StoryStorage;

constexpr std::int32_t kSeedIJ = 1802;
constexpr std::int32_t kSeedKL = 9373;

// The first anchor ids of the next chunks, as the seeded generator draws them.
std::vector<std::int32_t> seededFirstIds(int chunks) {
    seedSharedRandomForTesting(kSeedIJ, kSeedKL);
    std::vector<std::int32_t> ids;
    for (int i = 0; i < chunks; ++i) ids.push_back(randomInRange(100, 300));
    seedSharedRandomForTesting(kSeedIJ, kSeedKL);
    return ids;
}

std::int32_t anchorOf(char16_t code, std::int32_t id) {
    return code * 65536 + id;
}

class StoryTextTest : public ::testing::Test {
protected:
    void SetUp() override { story = storage.create(); }

    // Appends an 8-bit chunk in a text encoding through the block, as an importer hands it over.
    void appendBytes(std::int32_t encoding, const std::string& bytes) {
        std::vector<char16_t> buffer(bytes.size() / 2 + 1);
        std::memcpy(buffer.data(), bytes.data(), bytes.size());
        storage.block->textEncoding = encoding;
        storage.block->textBuffer = buffer.data();
        storage.block->textLength = static_cast<std::int32_t>(bytes.size());
        story->appendChunk(storage.block.get());
    }

    void appendUnits(const std::u16string& units) {
        std::u16string buffer = units;
        storage.block->textEncoding = kUtf16TextEncoding;
        storage.block->textBuffer = buffer.data();
        storage.block->textLength = static_cast<std::int32_t>(buffer.size());
        story->appendChunk(storage.block.get());
    }

    void load() { loaded.load(*story); }

    StoryStorage storage;
    std::unique_ptr<CStory> story;
    storytest::LoadedStory loaded;
};

// ---- anchors ----

TEST_F(StoryTextTest, AnAnchorIsARunOfItsOwnWithARandomIdFrom100To300) {
    const std::vector<std::int32_t> firstIds = seededFirstIds(1);
    storage.append(*story, u"ab\x0E" u"c");
    load();
    EXPECT_EQ(loaded.formPositions(), (std::vector<std::int32_t>{0, 2, 3, INT_MAX}));
    EXPECT_EQ(loaded.forms[0].txtType, 0);
    EXPECT_EQ(loaded.forms[1].txtType, anchorOf(14, firstIds[0]));
    EXPECT_GE(firstIds[0], 100);
    EXPECT_LE(firstIds[0], 300);
    EXPECT_EQ(loaded.forms[2].txtType, 0);
    EXPECT_EQ(loaded.textString(), u"ab\x0E" u"c");
}

TEST_F(StoryTextTest, IdsCountUpWithinAChunkAndStartAfreshInTheNext) {
    const std::vector<std::int32_t> firstIds = seededFirstIds(2);
    storage.append(*story, u"\x0E" u"x\x0E" u"\x17");
    storage.append(*story, u"\x0E");
    load();
    ASSERT_EQ(loaded.formCount, 6);
    EXPECT_EQ(loaded.forms[0].txtType, anchorOf(14, firstIds[0]));
    EXPECT_EQ(loaded.forms[2].txtType, anchorOf(14, firstIds[0] + 1));
    EXPECT_EQ(loaded.forms[3].txtType, anchorOf(23, firstIds[0] + 2)) << "adjacent anchors are separate runs";
    EXPECT_EQ(loaded.forms[4].txtType, anchorOf(14, firstIds[1]));
}

// Two chunks, each a lone field end, whose first ids the generator draws equal (about one draw in 200):
// they stay two anchors, two runs of one unit each, as the exporter needs them to write both.
TEST_F(StoryTextTest, AChunkNeverContinuesTheAnchorJustBeforeIt) {
    std::int32_t seed = 1;
    for (;; ++seed) {
        ASSERT_LT(seed, 100000) << "no seed draws two equal first ids";
        CRandom generator(seed, kSeedKL);
        if (generator.integerInRange(100, 300) == generator.integerInRange(100, 300)) break;
    }
    seedSharedRandomForTesting(seed, kSeedKL);
    storage.append(*story, u"\x16");
    storage.append(*story, u"\x16");
    load();
    EXPECT_EQ(loaded.formPositions(), (std::vector<std::int32_t>{0, 1, INT_MAX}));
    ASSERT_EQ(loaded.formCount, 3);
    EXPECT_NE(loaded.forms[0].txtType, loaded.forms[1].txtType);
    EXPECT_EQ(loaded.forms[1].txtType >> 16, 22);
}

TEST_F(StoryTextTest, EachControlCodeGetsItsAnchor) {
    struct Case {
        char16_t code;
        std::int32_t txtType;  // -1: the counter's id
    };
    const Case cases[] = {
        {1, 0},                      // no picture in the run: a plain unit
        {9, 0},                      // tab: text
        {10, anchorOf(10, 0xFFFF)},  // table: the caller's id, here -1
        {13, 0},                     // paragraph end: text
        {2, -1}, {8, -1}, {11, -1}, {16, -1}, {20, -1}, {25, -1}, {27, -1}, {31, -1},
    };
    for (const Case& c : cases) {
        StoryStorage local;
        auto codeStory = local.create();
        const std::vector<std::int32_t> firstIds = seededFirstIds(1);
        const char16_t text[] = {u'a', c.code, u'b'};
        codeStory->appendText(text, 3, &local.form(), &local.rule(), &local.page(), -1);
        storytest::LoadedStory codeRuns;
        codeRuns.load(*codeStory);
        if (c.txtType == 0) {
            EXPECT_EQ(codeRuns.formCount, 2) << "code " << int(c.code) << " starts no run";
            continue;
        }
        ASSERT_EQ(codeRuns.formCount, 4) << int(c.code);
        const std::int32_t expected = c.txtType == -1 ? anchorOf(c.code, firstIds[0]) : c.txtType;
        EXPECT_EQ(codeRuns.forms[1].txtType, expected) << int(c.code);
        EXPECT_EQ(codeRuns.forms[2].txtType, 0) << int(c.code);
    }
}

// A character of the content that the story takes for a code of its own is kept as an escaped unit: the
// code in the text, in a run of its own whose record carries the character. Side by side with anchors (a
// note's and a comment's, as a document holds them) and with each other, each escaped unit and each
// anchor stays a run of one unit with its own code, id and record, the text after them a run of its own
// again, whatever value the character has (a vertical tab; the value of a run kind, 28; of the note's own
// code, 23).
TEST_F(StoryTextTest, EscapedUnitsKeepTheirCharactersAndTheAnchorsBesideThem) {
    const auto appendWithData = [&](const std::u16string& units, std::int32_t data) {
        storage.form().txtData = data;
        storage.append(*story, units);
        storage.form().txtData = 0;
    };
    appendWithData(u"Noted", 0);
    appendWithData(u"\x17", 0);             // a footnote reference
    appendWithData(u"\x1C\x1C", 0x0B);      // two vertical tabs
    appendWithData(u"\x1C", 0x1C);          // the escape's own value
    appendWithData(u"\x0E", 0);             // a comment
    appendWithData(u"\x1C", 0x17);          // the note reference's value
    appendWithData(u"end\r", 0);
    load();
    const std::u16string text = u"Noted\x17\x1C\x1C\x1C\x0E\x1C" u"end\r";
    ASSERT_EQ(loaded.textString(), text);
    ASSERT_EQ(loaded.formPositions(), (std::vector<std::int32_t>{0, 5, 6, 7, 8, 9, 10, 11, INT_MAX}));
    const struct {
        char16_t code;       // of the run's anchor, 0 for text
        char16_t character;  // that the run stands for, 0 for none
    } runs[] = {{0, 0}, {0x17, 0}, {0x1C, 0x0B}, {0x1C, 0x0B}, {0x1C, 0x1C}, {0x0E, 0}, {0x1C, 0x17}, {0, 0}};
    for (std::int32_t index = 0; index + 1 < loaded.formCount; ++index) {
        SCOPED_TRACE(index);
        const XForm& form = loaded.forms[index];
        const std::int32_t length = loaded.forms[index + 1].position - form.position;
        EXPECT_EQ(form.txtType >> 16, runs[index].code);
        if (index > 0) {
            EXPECT_NE(form.txtType, loaded.forms[index - 1].txtType);
        }
        const std::optional<char16_t> escaped = escapedUnitOf(form, text.data() + form.position, length);
        EXPECT_EQ(escaped.value_or(0), runs[index].character);
        if (!escaped) {
            EXPECT_EQ(form.txtData, 0);
        }
    }
}

TEST_F(StoryTextTest, ATableAnchorFromAChunkHasIdZero) {
    appendUnits(u"\x0A");
    load();
    EXPECT_EQ(loaded.forms[0].txtType, 655360);
}

TEST_F(StoryTextTest, TabsAndParagraphEndsDoNotChangeTheRun) {
    storage.append(*story, u"a\tb\rc\r");
    load();
    EXPECT_EQ(loaded.formCount, 2);
    EXPECT_EQ(loaded.ruleCount, 2);
}

// ---- text and positions ----

TEST_F(StoryTextTest, AMacRomanChunkIsConverted) {
    appendBytes(0, "caf\x8E na\x96ve");  // \u00E9 and \u00F1
    load();
    EXPECT_EQ(loaded.textString(), u"caf\u00E9 na\u00F1ve");
    EXPECT_EQ(story->getUnitCount(), 10);
}

TEST_F(StoryTextTest, AnEncodingOutsideTheStoryTableStillComesThrough) {
    appendBytes(1280, "\x80");     // Windows Latin 1: the euro sign
    appendBytes(0x7ABC, "\x8E");   // a code that names no charset reads as Mac Roman
    load();
    EXPECT_EQ(loaded.textString(), u"\u20AC\u00E9");
}

TEST_F(StoryTextTest, ALongMacChunkIsKeptWhole) {
    std::string bytes;
    for (int i = 0; i < 30000; ++i) bytes += (i % 2 == 0) ? '\x8E' : 'x';
    appendBytes(0, bytes);
    storage.form().txtSize = 300;
    appendBytes(0, "!");
    load();
    ASSERT_EQ(loaded.textLength, 30001);
    EXPECT_EQ(loaded.text[29998], u'\u00E9');
    EXPECT_EQ(loaded.formPositions(), (std::vector<std::int32_t>{0, 30000, INT_MAX}));
}

TEST_F(StoryTextTest, ThirtyThousandNonAsciiUnitsRoundTripThroughAFileAndPositionsDoNotDrift) {
    std::u16string chunk;
    const char16_t kinds[] = {u'\u00E9', u'\u4E00', char16_t{0xD83D}, char16_t{0xDE00}, char16_t{0xDC00}, u'\0', u'\uFFFF', u'%'};
    for (int i = 0; i < 30000; ++i) chunk += kinds[i % 8];

    testsupport::TemporaryFolder folder;
    const std::string path = folder.file("story.xml");
    {
        storagetest::FileStorage written(path, storagemode::kWrite);
        CStory stored(storage.block.get(), written.root(), nullptr, storykind::kMain, -1, 1);
        stored.appendText(chunk.data(), 30000, &storage.form(), &storage.rule(), &storage.page(), 0);
        storage.form().txtSize = 300;
        stored.appendText(u"end", 3, &storage.form(), &storage.rule(), &storage.page(), 0);
        stored.writeRunCounts();
        written.storage->save();
    }
    storagetest::FileStorage read(path, storagemode::kRead);
    CStory found(nullptr, read.root(), nullptr, storykind::kMain, -1, 0);
    loaded.load(found);
    ASSERT_EQ(loaded.textLength, 30003);
    EXPECT_TRUE(loaded.textString() == chunk + u"end");
    ASSERT_GE(loaded.formCount, 3);
    EXPECT_EQ(loaded.forms[loaded.formCount - 2].position, 30000);
    EXPECT_EQ(loaded.forms[loaded.formCount - 2].txtSize, 300);
}

// A storage saved while a story is still being written holds what the story appended so far, its run
// counts with it: the story keeps them to store later (CStory.h), and the save has it store them first.
// The story goes on after the save, and the next save holds the rest.
TEST_F(StoryTextTest, ASaveWhileAStoryIsOpenKeepsItsTextAndRunsAndTheStoryGoesOn) {
    testsupport::TemporaryFolder folder;
    const std::string path = folder.file("open story.xml");
    const auto loadSaved = [&](storytest::LoadedStory& saved) {
        storagetest::FileStorage read(path, storagemode::kRead);
        CStory found(nullptr, read.root(), nullptr, storykind::kMain, -1, 0);
        try {
            saved.load(found);
        } catch (const CFail& failure) {
            ADD_FAILURE() << "the saved story does not load: CFail " << failure.error;
        }
    };
    storagetest::FileStorage written(path, storagemode::kWrite);
    auto open = std::make_unique<CStory>(storage.block.get(), written.root(), nullptr, storykind::kMain, -1, 1);
    open->appendText(u"first", 5, &storage.form(), &storage.rule(), &storage.page(), 0);
    storage.form().txtSize = 300;
    open->appendText(u" big", 4, &storage.form(), &storage.rule(), &storage.page(), 0);
    written.storage->save();
    {
        storytest::LoadedStory saved;
        loadSaved(saved);
        EXPECT_TRUE(saved.textString() == u"first big");
        ASSERT_EQ(saved.formPositions(), (std::vector<std::int32_t>{0, 5, INT_MAX}));
        EXPECT_EQ(saved.forms[1].txtSize, 300);
    }

    storage.form().txtSize = 200;
    open->appendText(u" then", 5, &storage.form(), &storage.rule(), &storage.page(), 0);
    written.storage->save();
    {
        storytest::LoadedStory saved;
        loadSaved(saved);
        EXPECT_TRUE(saved.textString() == u"first big then");
        EXPECT_EQ(saved.formPositions(), (std::vector<std::int32_t>{0, 5, 9, INT_MAX}));
    }
    open.reset();
    written.storage->save();
    storytest::LoadedStory ended;
    loadSaved(ended);
    EXPECT_TRUE(ended.textString() == u"first big then");
    EXPECT_EQ(ended.formCount, 4);
}

TEST_F(StoryTextTest, ManySmallChunksReadBackAsOneText) {
    std::u16string expected;
    for (int i = 0; i < 5000; ++i) {
        const std::u16string chunk = u"chunk " + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)) + u"\u00E9|";
        storage.append(*story, chunk);
        expected += chunk;
    }
    story->storePendingText();
    CStream textElement(story->getStoryStream(), "TEXT", 0);
    int textNodes = 0;
    for (const xmlNode* child = textElement.getNode()->children; child != nullptr; child = child->next) ++textNodes;
    EXPECT_GT(textNodes, 1) << "the text is long enough to be kept in several pieces";
    load();
    EXPECT_TRUE(loaded.textString() == expected);
}

// The storage encodes a surrogate pair whole: a pair cut between two chunks is stored as the two halves
// it came as, as when every chunk was stored on its own, and a pair within a chunk as one character.
TEST_F(StoryTextTest, APairCutBetweenChunksIsStoredAsItsHalves) {
    constexpr char16_t kHigh = 0xD83D;
    constexpr char16_t kLow = 0xDE00;
    const std::u16string first{u'a', kHigh};
    const std::u16string second{kLow, kHigh, kLow, u'b'};
    storage.append(*story, first);
    storage.append(*story, second);
    story->storePendingText();
    CStream textElement(story->getStoryStream(), "TEXT", 0);
    std::string stored;
    for (const xmlNode* child = textElement.getNode()->children; child != nullptr; child = child->next)
        stored += reinterpret_cast<const char*>(child->content);
    EXPECT_EQ(stored, encodeStoredUnits(first) + encodeStoredUnits(second));
    EXPECT_NE(stored, encodeStoredUnits(first + second));
    load();
    EXPECT_TRUE(loaded.textString() == first + second);
}

// ---- script hint and font ----

TEST_F(StoryTextTest, ALatinUnitAfterAHighAnsiRunSwitchesTheHintAndCopiesTheFont) {
    storage.form().txtHint = 2;
    storage.form().txtFontHAnsi = 7;
    storage.form().txtFontAscii = 3;
    storage.append(*story, u"a");
    EXPECT_EQ(storage.form().txtHint, 1);
    EXPECT_EQ(storage.form().txtFontAscii, 7);
    EXPECT_EQ(storage.form().txtCode, 1280);
}

class StoryScriptTest : public StoryTextTest {
protected:
    testsupport::LanguageTablesLoaded languageTables;
};

TEST_F(StoryScriptTest, TheHintAndFontFollowTheScriptOfTheText) {
    storage.form().txtFontAscii = 1;
    storage.form().txtFontHAnsi = 2;
    storage.form().txtFontCs = 3;
    storage.form().txtFontEa = 4;
    storage.append(*story, u"ab\u0416\u0416\u05D0\u05D0\u3042\u3042cc");
    load();
    // a: ASCII (from hint 0, whose font is the HAnsi one); zhe: high ANSI; alef: complex
    // script; hiragana: East Asian; c: ASCII again. A second character of a script continues its run.
    ASSERT_EQ(loaded.formCount, 6);
    const std::int16_t hints[] = {1, 2, 3, 4, 1};
    const std::int32_t codes[] = {1280, 1282, 1285, 1056, 1280};
    const std::int32_t positions[] = {0, 2, 4, 6, 8};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(loaded.forms[i].txtHint, hints[i]) << i;
        EXPECT_EQ(loaded.forms[i].txtCode, codes[i]) << i;
        EXPECT_EQ(loaded.forms[i].position, positions[i]) << i;
    }
    EXPECT_EQ(loaded.forms[0].txtFontAscii, 2);
    EXPECT_EQ(loaded.forms[1].txtFontHAnsi, 2);
    EXPECT_EQ(loaded.forms[2].txtFontCs, 2);
    EXPECT_EQ(loaded.forms[3].txtFontEa, 2);
}

// A story whose writers set no script apart (a workbook's sheet) keeps the records it is given across every
// change of script: one run for the whole text, however often the script changes. Anchors and escaped
// units still take runs of their own.
TEST_F(StoryScriptTest, AStoryLeftWithoutScriptRunsKeepsOneRunAcrossScripts) {
    story->leaveScriptsOutOfRuns();
    storage.form().txtFontAscii = 1;
    const std::int32_t givenCode = storage.form().txtCode;
    std::u16string text;
    for (int letter = 0; letter < 50; ++letter) text += u"abc \u0416\u05D0\u3042 ";
    text += u"\r";
    storage.append(*story, text);
    storage.append(*story, u"\u0416z\u0002\u0416\r");
    load();
    ASSERT_EQ(loaded.formCount, 4);  // with the story's end
    EXPECT_EQ(loaded.forms[0].position, 0);
    EXPECT_EQ(loaded.forms[0].txtCode, givenCode);
    EXPECT_EQ(loaded.forms[0].txtFontAscii, 1);
    // The note mark's anchor, then the letters after it back in a run of the records given.
    EXPECT_EQ(loaded.forms[1].position, static_cast<std::int32_t>(text.size()) + 2);
    EXPECT_EQ(loaded.forms[2].position, static_cast<std::int32_t>(text.size()) + 3);
    EXPECT_EQ(loaded.forms[2].txtCode, givenCode);
}

// A space, a digit or punctuation between letters of one script looks the same in every script: it stays
// in the letters' run, in their encoding, and the run ends only where the script, and with it the font
// in force, changes.
TEST_F(StoryScriptTest, SpacesDigitsAndPunctuationStayInTheRunOfTheLettersAroundThem) {
    struct Case {
        const char* what;
        std::u16string text;
        std::vector<std::int32_t> positions;  // of the runs, the story's end left out
        std::vector<std::int16_t> hints;
        std::vector<std::int32_t> codes;
        std::int16_t eastAsianLanguage = 0;  // the record's txtLangEa, when not left as it is
    };
    const std::vector<Case> cases = {
        {"Russian", u"\u041C\u0438\u0440 \u0432 2026 \u0433\u043E\u0434\u0443, \u00AB\u0434\u0430\u00BB \u2014 \u0442\u0430\u043A!\r",
         {0}, {2}, {1282}},
        {"Greek", u"\u039D\u03B1\u03B9, 12 \u03B5\u03AF\u03BD\u03B1\u03B9 (\u03BA\u03B1\u03B9) \u03BF\u03BA.\r", {0}, {2}, {1283}},
        {"Japanese, with digits and ASCII punctuation", u"\u65E5\u672C 2026: \u3042\u3044\u3002\r", {0}, {4}, {1056}},
        {"Russian, then English from the next letter on, then Russian again",
         u"\u041C\u0438\u0440, world 2 \u043C\u0438\u0440\r", {0, 5, 13}, {2, 1, 2}, {1282, 1280, 1282}},
        {"a backslash leaves an East Asian run: its code page has another sign there", u"\u3042\\\u3042", {0, 1, 2},
         {4, 1, 4}, {1056, 1280, 1056}},
        {"Chinese: its first ideograph takes the Chinese code page too, not the one of the language before",
         u"\u4E2D\u6587 1901\uFF0C\u4E2D\u6587\u3002\r", {0}, {4}, {1057}, 2052},
    };
    for (const Case& c : cases) {
        StoryStorage caseStorage;
        const std::unique_ptr<CStory> caseStory = caseStorage.create();
        caseStorage.form().txtFontAscii = 1;
        caseStorage.form().txtFontHAnsi = 2;
        caseStorage.form().txtFontEa = 4;
        if (c.eastAsianLanguage != 0) caseStorage.form().txtLangEa = c.eastAsianLanguage;
        caseStorage.append(*caseStory, c.text);
        storytest::LoadedStory runs;
        runs.load(*caseStory);
        EXPECT_EQ(runs.textString(), c.text) << c.what;
        std::vector<std::int32_t> positions = runs.formPositions();
        ASSERT_FALSE(positions.empty()) << c.what;
        positions.pop_back();
        EXPECT_EQ(positions, c.positions) << c.what;
        for (std::size_t i = 0; i < c.hints.size() && i < positions.size(); ++i) {
            EXPECT_EQ(runs.forms[i].txtHint, c.hints[i]) << c.what << ", run " << i;
            EXPECT_EQ(runs.forms[i].txtCode, c.codes[i]) << c.what << ", run " << i;
        }
    }
}

// A chunk takes most units on a quick path that must leave the runs the full path makes. A chunk of one
// unit always takes the full path: the same text appended whole and unit by unit gives the same runs,
// with tabs and paragraph ends inside and between runs of every script.
TEST_F(StoryScriptTest, RunsOfAWholeChunkAreThoseOfItsUnitsOneByOne) {
    const std::u16string texts[] = {
        u"ab\tcd\r",
        u"\u0416\t\u0416\r\u0416",
        u"a\t\u0416\tb\r\r\t",
        u"\u3042\t\u05D0\r a\u3042\u3042\t\t",
        u"\t\r\tx\u05D0\r",
        u"\u0416 \u0416, 12. \u00AB\u0416\u00BB a \u0416",
        u"\u3042 1\u3042\\~\u3042\u2014.\u05D0 2 \u05D0",
    };
    for (const std::u16string& text : texts) {
        StoryStorage wholeStorage;
        StoryStorage unitStorage;
        const std::unique_ptr<CStory> whole = wholeStorage.create();
        const std::unique_ptr<CStory> byUnit = unitStorage.create();
        wholeStorage.append(*whole, text);
        for (const char16_t unit : text) unitStorage.append(*byUnit, std::u16string(1, unit));

        storytest::LoadedStory wholeRuns;
        storytest::LoadedStory unitRuns;
        wholeRuns.load(*whole);
        unitRuns.load(*byUnit);
        EXPECT_EQ(wholeRuns.textString(), text);
        EXPECT_EQ(wholeRuns.formPositions(), unitRuns.formPositions());
        ASSERT_EQ(wholeRuns.formCount, unitRuns.formCount);
        // The last run is the story's end, which holds a position alone.
        for (std::int32_t i = 0; i + 1 < wholeRuns.formCount; ++i) {
            const XForm& a = wholeRuns.forms[i];
            const XForm& b = unitRuns.forms[i];
            EXPECT_EQ(a.txtCode, b.txtCode) << i;
            EXPECT_EQ(a.txtHint, b.txtHint) << i;
            EXPECT_EQ(a.txtType, b.txtType) << i;
            EXPECT_EQ(a.txtFontAscii, b.txtFontAscii) << i;
            EXPECT_EQ(a.txtFontHAnsi, b.txtFontHAnsi) << i;
        }
        EXPECT_EQ(wholeRuns.ruleCount, unitRuns.ruleCount);
        EXPECT_EQ(whole->writtenRows().count(), byUnit->writtenRows().count());
    }
}

}  // namespace
