// A field-text run (instruction, '{', result) stays one run of the story whatever scripts its text holds,
// however its text arrives: a run split off it would be read back as another field whose text is an
// instruction, and every output would lose that part of the result.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/language/CLanguage.h"
#include "model/story/CStory.h"
#include "model/story/StoryKinds.h"
#include "platform/files/Folders.h"
#include "tests/model/story/StoryTestSupport.h"
#include "tests/support/LanguageTablesLoaded.h"

namespace {

using storytest::StoryStorage;

// The text encoding of Windows Cyrillic and the script hints, as the story stores them.
constexpr std::int32_t kFieldTestCyrillicEncoding = 1282;
constexpr std::int16_t kFieldTestAsciiHint = 1;
constexpr std::int16_t kFieldTestHighAnsiHint = 2;

// A story of its own, and the record its text goes in under.
struct FieldTestStory {
    StoryStorage storage;
    std::unique_ptr<CStory> story = storage.create();
    storytest::LoadedStory loaded;  // the story as load read it back

    // Sets the record's run kind and tag for the text that follows.
    void takeRun(std::int32_t kind, std::int32_t tag) {
        storage.form().txtData = kind;
        storage.form().uniqueBits = tag;
    }
    // Appends the text in chunks of `piece` units (0: whole), each under the record as it stood before
    // the first: an importer hands every piece of one run over with that run's own record.
    void append(const std::u16string& text, std::size_t piece = 0) {
        XForm run;
        copyXForm(&run, &storage.form());
        const std::size_t step = piece == 0 ? text.size() : piece;
        for (std::size_t at = 0; at < text.size(); at += step) {
            copyXForm(&storage.form(), &run);
            storage.append(*story, text.substr(at, step));
        }
    }
    // Reads the story back; answers where its runs start (the story's end left out).
    std::vector<std::int32_t> load() {
        loaded.load(*story);
        std::vector<std::int32_t> positions = loaded.formPositions();
        if (!positions.empty()) positions.pop_back();
        return positions;
    }
};

class FieldRunScriptTest : public ::testing::Test {
protected:
    testsupport::LanguageTablesLoaded languageTables;
};

TEST_F(FieldRunScriptTest, AFieldTextRunIsOneRunInTheScriptOfItsFirstUnit) {
    struct Script {
        const char* name;
        std::u16string result;
    };
    const Script scripts[] = {
        {"Cyrillic", u"\u041C\u043E\u0441\u043A\u0432\u0430 \u0433\u043E\u0440\u043E\u0434"},
        {"Greek", u"\u0391\u03B8\u03AE\u03BD\u03B1"},
        {"Hebrew", u"\u05D9\u05E8\u05D5\u05E9\u05DC\u05D9\u05DD"},
        {"Arabic", u"\u0627\u0644\u0642\u0627\u0647\u0631\u0629"},
        {"Thai", u"\u0E01\u0E23\u0E38\u0E07\u0E40\u0E17\u0E1E"},
        {"Korean", u"\uC11C\uC6B8 \uB3C4\uC2DC"},
        {"Chinese", u"\u5317\u4EAC\u57CE\u5E02"},
        {"Japanese", u"\u3068\u3046\u304D\u3087\u3046\u6771\u4EAC"},
        {"Latin Extended", u"\u0100da\u017Ei \u0151 v\u00E1ros"},
        {"Latin, then Cyrillic", u"x \u041C\u043E\u0441\u043A\u0432\u0430"},
    };
    // Whole, in pieces cut inside the instruction and the result, and a unit at a time.
    for (const Script& script : scripts) {
        for (const std::size_t piece : {0, 7, 1}) {
            SCOPED_TRACE(std::string(script.name) + ", pieces of " + std::to_string(piece));
            const std::u16string text = u"HYPERLINK \"http://example.com/\"{" + script.result + u"\r";
            FieldTestStory runs;
            runs.takeRun(storycode::kFieldStart, 7001);
            runs.append(text, piece);
            ASSERT_EQ(runs.load(), std::vector<std::int32_t>{0});
            EXPECT_EQ(runs.loaded.textString(), text);
            EXPECT_EQ(runs.loaded.forms[0].txtData, storycode::kFieldStart);
            EXPECT_EQ(runs.loaded.forms[0].txtCode, kEncodingWindowsLatin1);
            EXPECT_EQ(runs.loaded.forms[0].txtHint, kFieldTestAsciiHint);
        }
    }
}

// Only a field's own text keeps the field's script: the text after it follows its characters again, and
// the next field, with a tag of its own, starts its own run.
TEST_F(FieldRunScriptTest, TextAfterTheFieldAndTheNextFieldHaveRunsOfTheirOwn) {
    const std::u16string moscow = u"\u041C\u043E\u0441\u043A\u0432\u0430";
    FieldTestStory runs;
    runs.takeRun(storycode::kFieldStart, 7001);
    runs.append(u"PAGE{" + moscow);
    runs.takeRun(0, 0);
    runs.append(moscow);
    runs.takeRun(storycode::kFieldStart, 7002);
    runs.append(u"PAGE{" + moscow);
    ASSERT_EQ(runs.load(), (std::vector<std::int32_t>{0, 11, 17}));
    const struct {
        std::int32_t txtData;
        std::int32_t txtCode;
        std::int16_t txtHint;
    } expected[] = {{storycode::kFieldStart, kEncodingWindowsLatin1, kFieldTestAsciiHint},
                    {0, kFieldTestCyrillicEncoding, kFieldTestHighAnsiHint},
                    {storycode::kFieldStart, kEncodingWindowsLatin1, kFieldTestAsciiHint}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(runs.loaded.forms[i].txtData, expected[i].txtData);
        EXPECT_EQ(runs.loaded.forms[i].txtCode, expected[i].txtCode);
        EXPECT_EQ(runs.loaded.forms[i].txtHint, expected[i].txtHint);
    }
}

}  // namespace
