// The text writers write what a reader of the document sees: a field's result and never its instruction,
// whether the field is one field-text run or spelt with start, separator and end codes (nested too),
// and never a bookmark's name.
#include <gtest/gtest.h>

#include "export/CTEXTExporter.h"
#include "export/CUnicodeExporter.h"
#include "tests/export/WriterTestSupport.h"

namespace exporttest {
namespace {

// The language stays at text()'s default, 1033; only the kind tells the writer that these units
// are more than plain text.
PlayedRun kindRun(std::u16string units, std::int32_t kind) {
    PlayedRun run = text(std::move(units));
    run.kind = kind;
    return run;
}

// A run of this kind holds a whole field in its units: the instruction, an opening brace, then the
// result. The first brace without a backslash before it divides them, so "PAGEREF _Toc1{1{2}"
// shows "1{2}".
constexpr std::int32_t kFieldTextRun = 20;
// In runs of the two bookmark kinds the units are the bookmark's name, which must not reach the
// output.
constexpr std::int32_t kBookmarkStart = 28;
constexpr std::int32_t kBookmarkEnd = 29;

// Both writers are held to the same expected text, so it must stay within ASCII: asciiOf cuts each
// unit down to one byte.
struct VisibleCase {
    const char* title;
    std::vector<PlayedRun> runs;
    std::u16string expected;
};

// In the coded cases U+0014 starts a field, U+0015 separates instruction from result and U+0016
// ends it. Text shows only when no enclosing field is still in its instruction: in "IF 1,
// separator, [PAGE, separator, 3]" the 3 shows, while a result nested in the IF's own instruction,
// the 2 of the later case, stays hidden.
const VisibleCase kCases[] = {
    {"a field-text run shows its result",
     {text(u"See "), kindRun(u"HYPERLINK \\l \"anchor-header\"{the header", kFieldTextRun), text(u".")},
     u"See the header."},
    {"a brace of the result is text", {kindRun(u"PAGEREF _Toc1{1{2}", kFieldTextRun)}, u"1{2}"},
    {"a brace the instruction keeps with a backslash ends nothing",
     {kindRun(u"QUOTE \"\\{x}\"{shown", kFieldTextRun)}, u"shown"},
    {"a field-text run without a result shows nothing", {kindRun(u"PAGE", kFieldTextRun), text(u"x")}, u"x"},
    {"a coded field shows the text between its separator and its end",
     {text(u"a\u0014PAGEREF _Toc12 \\h\u0015 7\u0016b")}, u"a 7b"},
    {"the codes may stand in runs of their own",
     {text(u"a"), anchorRun(u'\u0014'), text(u"HYPERLINK \"x\""), anchorRun(u'\u0015'), text(u"link"),
      anchorRun(u'\u0016'), text(u"b")},
     u"alinkb"},
    {"a nested field's instruction is hidden inside the outer result",
     {text(u"\u0014IF 1\u0015[\u0014PAGE\u00153\u0016]\u0016.")}, u"[3]."},
    {"a field inside an instruction shows nothing",
     {text(u"\u0014IF \u0014PAGE\u00152\u0016 = 2 \"yes\"\u0015yes\u0016")}, u"yes"},
    {"an end without a start ends nothing", {text(u"a\u0016b")}, u"ab"},
    {"a field's codes deep in a long run",
     {text(u"Figures 0123456789 \u0014PAGEREF _Toc12 \\h\u0015 7\u0016 and the rest of the sentence.")},
     u"Figures 0123456789  7 and the rest of the sentence."},
    {"a long instruction in a run of its own is hidden, a long result shown",
     {text(u"a"), anchorRun(u'\u0014'), text(u"HYPERLINK \"https://example.org/a/long/path\""), anchorRun(u'\u0015'),
      text(u"the text of a long link"), anchorRun(u'\u0016'), text(u" and after it")},
     u"athe text of a long link and after it"},
    {"a bookmark's name is never text",
     {text(u"A bookmark right "), kindRun(u"my_bookmark", kBookmarkStart), text(u"here"),
      kindRun(u"my_bookmark", kBookmarkEnd), text(u".")},
     u"A bookmark right here."},
};

std::string asciiOf(const std::u16string& units) { return std::string(units.begin(), units.end()); }

// The low byte goes first whatever the machine's own order: "a" gives 61 00 after the mark FF FE.
std::string littleEndianOf(const std::u16string& units) {
    std::string bytes = "\xFF\xFE";
    for (char16_t unit : units) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

// Each writer gets a new session for each case, so no open field or output file carries over. The
// result is read after writeStory, which sets it; until then it is -1.
TEST(VisibleText, TheTextWritersShowFieldResultsAndNoBookmarkNames) {
    const Writer plain{"Text", makeTEXTExporter, exporter::kText};
    const Writer unicode{"Unicode", makeUnicodeExporter, exporter::kUnicode};
    for (const VisibleCase& c : kCases) {
        SCOPED_TRACE(c.title);
        WriterSession plainSession(plain);
        EXPECT_EQ(hex(plainSession.writeStory(c.runs)), hex(asciiOf(c.expected)));
        EXPECT_EQ(plainSession.result, 0);
        WriterSession unicodeSession(unicode);
        EXPECT_EQ(hex(unicodeSession.writeStory(c.runs)), hex(littleEndianOf(c.expected)));
        EXPECT_EQ(unicodeSession.result, 0);
    }
}

}  // namespace
}  // namespace exporttest
