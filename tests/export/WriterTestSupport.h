#pragma once
// One exporter of the program, made through its factory, with a temporary folder for its output and a
// player that drives it.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/translators/CExporter.h"
#include "engine/translators/TranslatorDescriptors.h"
#include "model/tables/CFontArray.h"
#include "tests/export/RequestPlayer.h"
#include "tests/support/TemporaryFolder.h"

namespace exporttest {

struct Writer {
    const char* name;  // for messages
    TranslatorFactory factory;
    int descriptorIndex;  // in exporterDescriptors
};

class WriterSession {
public:
    explicit WriterSession(const Writer& writer, RunDelivery delivery = RunDelivery::asEngine)
        : exporter(static_cast<CExporter*>(writer.factory(&exporterDescriptors[writer.descriptorIndex]))),
          player(*exporter, folder.path(), delivery) {}

    // Plays one sheet holding the runs as its main story and answers the output file's bytes.
    std::string writeStory(const std::vector<PlayedRun>& runs) {
        result = player.play({{"out", runs}});
        return fileBytes(folder.file("out"));
    }

    testsupport::TemporaryFolder folder;
    std::unique_ptr<CExporter> exporter;
    RequestPlayer player;
    std::int32_t result = -1;
};

// A run of text in a language; an anchor run of one unit.
inline PlayedRun text(std::u16string units, std::int16_t language = 1033) {
    return PlayedRun{std::move(units), language};
}
inline PlayedRun anchorRun(char16_t code) {
    return PlayedRun{std::u16string(1, code), 1033, code};
}
// The run of an escaped unit as the engine hands it over: the escape's code, its record carrying the
// character (model/story/EscapedUnit.h).
inline PlayedRun escapedUnit(char16_t character) {
    PlayedRun run = anchorRun(storycode::kEscapedUnit);
    run.kind = character;
    return run;
}
// Every character an escaped unit carries, in order: 1 to 31 but the tab, LF and CR.
inline std::u16string everyEscapedCharacter() {
    std::u16string characters;
    for (char16_t unit = 1; unit <= storycode::kLastControl; ++unit)
        if (unit != u'\t' && unit != u'\n' && unit != u'\r') characters += unit;
    return characters;
}
// A cell's text and escaped characters as the engine hands them over: each of the characters an escaped
// unit's run of its own between before and after.
inline std::vector<PlayedRun> withEscapedUnits(std::u16string before, const std::u16string& characters,
                                               std::u16string after) {
    std::vector<PlayedRun> runs{text(std::move(before))};
    for (const char16_t character : characters) runs.push_back(escapedUnit(character));
    runs.push_back(text(std::move(after)));
    return runs;
}

// A font of that name and character set (2: symbol) in the player's font table; answers its id.
inline std::int16_t addFont(RequestPlayer& player, const char* name, std::int16_t charset = 0) {
    XFont font{};
    std::snprintf(font.fontPCName, sizeof font.fontPCName, "%s", name);
    font.fontCharset = charset;
    return player.block.fonts->add(font);
}

// A run of text in a font, given by its id; kind: the run's txtData.
inline PlayedRun fontRun(std::u16string units, std::int16_t font, std::int16_t language = 1033,
                         std::int32_t kind = 0) {
    PlayedRun run{std::move(units), language};
    run.font = font;
    run.kind = kind;
    return run;
}

// Symbol-font text and its look-alikes, each case a run in one font of the player's font table.
struct FontCase {
    const char* title;
    const char* font;
    std::int16_t charset;  // of the font: 2 for a symbol font
    std::u16string text;
    std::int16_t language;
    std::int32_t kind;  // the run's txtData: 20 a field-text run
    std::string expected;  // the output's bytes (after the byte order mark, for UTF-16)
};

// The case's run in its font, played to the writer; answers the output's bytes.
inline std::string writeInFont(WriterSession& session, const FontCase& c) {
    const std::int16_t font = addFont(session.player, c.font, c.charset);
    return session.writeStory({fontRun(c.text, font, c.language, c.kind)});
}

// The golden file's bytes; VDK_UPDATE_GOLDEN=1 rewrites it from the output (and fails, so that a rewrite
// is never a pass).
void expectGoldenBytes(const std::string& goldenName, const std::string& actual);

}  // namespace exporttest
