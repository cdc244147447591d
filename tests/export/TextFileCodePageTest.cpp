// The one code page of a plain-text file, written through the export engine by the program's own Text
// writer: which code page the document's languages and text choose, every run converted into it
// whatever its own language, and only the stories that reach the file counted for the choice.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "engine/ProgramPreferences.h"
#include "engine/translators/TranslatorRequest.h"
#include "export/CTEXTExporter.h"
#include "tests/engine/export/ExportTestSupport.h"
#include "tests/export/RequestPlayer.h"
#include "tests/support/FileBytes.h"

namespace exporttest {
namespace {

// A side story beside the main one, with the handling of its kind.
struct SideStory {
    std::int16_t storageKind = storykind::kNull;  // kNull: none
    std::int16_t handling = 0;
    std::vector<Chunk> chunks = {};
};

struct CodePageCase {
    const char* title;
    std::vector<std::int16_t> named;  // the languages the document names
    std::vector<Chunk> chunks;        // the main story, each chunk in its run's language
    std::string bytes;                // the file
    SideStory side = {};
};

class TextFileCodePageTest : public ExportEngineTest {
protected:
    TextFileCodePageTest() {
        std::copy(std::begin(gPreferences.storyOptions), std::end(gPreferences.storyOptions), std::begin(savedOptions));
        std::fill(std::begin(gPreferences.storyOptions), std::end(gPreferences.storyOptions), 0);
        exporters[exporter::kText] = {makeTEXTExporter, nullptr, &exporterDescriptors[exporter::kText]};
        exporterIndex = exporter::kText;
        useRegistry = false;
    }
    ~TextFileCodePageTest() override {
        std::copy(std::begin(savedOptions), std::end(savedOptions), std::begin(gPreferences.storyOptions));
    }

    std::int16_t savedOptions[kStoryOptionCount] = {};
};

TEST_F(TextFileCodePageTest, EveryRunGoesOutInTheCodePageOfTheStoriesThatReachTheFile) {
    const std::vector<Chunk> latinAndCyrillic = {{u"\u00e9\u0416", formOfLanguage(1033)}};
    const std::vector<Chunk> cyrillic = {{u"\u0416\u0436\u0437", formOfLanguage(1049)}};
    const CodePageCase cases[] = {
        {"Windows Latin 1", {1033}, {{u"Caf\u00e9", formOfLanguage(1033)}}, "Caf\xe9"},
        {"Cyrillic", {1049}, {{u"\u0416", formOfLanguage(1049)}}, "\xc6"},
        {"Greek", {1032}, {{u"\u03a9", formOfLanguage(1032)}}, "\xd9"},
        {"Arabic", {1025}, {{u"\u0628", formOfLanguage(1025)}}, "\xc8"},
        {"Central European", {1029}, {{u"\u0159", formOfLanguage(1029)}}, "\xf8"},
        {"Shift-JIS", {1041}, {{u"\u65e5", formOfLanguage(1041)}}, "\x93\xfa"},
        {"a character the code page lacks is skipped alone", {1033}, {{u"a\u65e5b", formOfLanguage(1033)}}, "ab"},
        {"a run's own language is not the file's", {1049}, {{u"\u0416", formOfLanguage(1033)}}, "\xc6"},
        {"no language named: the code page that writes the most of the text", {},
         {{u"\u0416\u0436 caf", formOfLanguage(1049)}}, "\xc6\xe6 caf"},
        {"no language named and Latin text: Windows Latin 1", {}, {{u"caf\u00e9", formOfLanguage(1049)}}, "caf\xe9"},
        {"of two code pages, the one that writes more of the text", {1033, 1049},
         {{u"\u0416\u0436 ", formOfLanguage(1033)}, {u"\u00e9", formOfLanguage(1033)}}, "\xc6\xe6 "},
        // Stories that do not reach the file hold the other script: they must not sway the choice.
        {"a header left out", {1033, 1049}, latinAndCyrillic, "\xe9", {storykind::kHeader, 0, cyrillic}},
        {"a header handled in place, which has no anchor to come at", {1033, 1049}, latinAndCyrillic, "\xe9",
         {storykind::kHeader, storyhandling::kInPlace, cyrillic}},
        {"a comment handled in place, which comments never are", {1033, 1049}, latinAndCyrillic, "\xe9",
         {storykind::kComment, storyhandling::kInPlace, cyrillic}},
        {"a footnote left out", {1033, 1049}, latinAndCyrillic, "\xe9", {storykind::kFootnote, 0, cyrillic}},
        // A story that reaches the file counts, and is written in the file's code page.
        {"a header listed after the main text", {1033, 1049}, latinAndCyrillic, "\xc6\xc6\xe6\xe7",
         {storykind::kHeader, storyhandling::kListed, cyrillic}},
    };
    int index = 0;
    for (const CodePageCase& c : cases) {
        SCOPED_TRACE(c.title);
        std::fill(std::begin(gPreferences.storyOptions), std::end(gPreferences.storyOptions), 0);
        StorageBuilder builder(storagePath());
        builder.addSheet();
        if (c.side.storageKind != storykind::kNull) {
            builder.addStory(c.side.storageKind, 0, c.side.chunks);
            gPreferences.storyOptions[exportBeginCode(c.side.storageKind)] = c.side.handling;
        }
        builder.addStory(storykind::kMain, -1, c.chunks);
        builder.nameLanguages(c.named);
        useStorage(builder, "Report" + std::to_string(++index) + ".docx");
        ASSERT_EQ(runEngine(), 0);
        EXPECT_EQ(hex(testsupport::readBytes(folder.file(pstringToUtf8(output.name)))), hex(c.bytes));
    }
}

}  // namespace
}  // namespace exporttest
