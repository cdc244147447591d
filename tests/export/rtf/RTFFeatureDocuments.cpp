/*
 * Builds small scripted stories and plays them through the RTF exporter to get the file's bytes.
 * Each run pairs its text with a callback that sets character and paragraph records on the shared
 * XParamBlock, so nothing is formatted until the document is played. A document's tables callback
 * has to run first, because the run callbacks look fonts up by name in that same block.
 * writeFeatureDocument keeps this order, pins both clocks around the export and reads the output
 * back.
 */
#include "tests/export/rtf/RTFFeatureDocuments.h"

#include <cstring>

#include "engine/translators/TranslatorDescriptors.h"
#include "export/rtf/CRTFExporter.h"
#include "foundation/memory/Memory.h"
#include "model/params/LanguageEncoding.h"
#include "model/params/ParamBlockTables.h"
#include "model/story/StoryKinds.h"
#include "model/tables/CFontArray.h"
#include "platform/process/Clock.h"
#include "tests/export/rtf/head/RTFListRecords.h"
#include "tests/support/FileBytes.h"

namespace rtftest {
namespace {

// Channels are 16 bits wide, so 65535 is full intensity; the oracle test expects this red to come
// back as #ff0000.
constexpr RGBColor kRed{65535, 0, 0};
constexpr RGBColor kBlue{0, 0, 65535};

// A run of text whose records the change sets up.
Run run(const std::u16string& units, std::function<void(XParamBlock&)> change) {
    return Run{units, std::move(change)};
}

// A one-unit control code run.
Run code(char16_t unit, std::function<void(XParamBlock&)> change = nullptr) {
    // The type is set before the optional change runs. plain() leaves txtType alone, so passing it
    // as the change keeps the run a control code.
    return Run{std::u16string(1, unit), [unit, change](XParamBlock& b) {
                   b.form.txtType = storycode::anchor(unit, 0);
                   if (change) change(b);
               }};
}

// Works only once colorsAndFonts has filled the block's font table, so call it from a run's
// callback and not while the document is being built.
std::int16_t font(XParamBlock& b, const char* name) {
    return b.fonts->findByName(name);
}

void colorsAndFonts(XParamBlock& b) {
    for (const RGBColor& color : {kBlack, kRed, kBlue}) addColor(&color, &b);
    for (const char* name : {"Liberation Serif", "Liberation Sans", "Liberation Mono"}) addFontByName(name, &b);
    // Comes after the loop so that all three fonts are in the table when they are numbered.
    numberFonts(&b);
}

FeatureDocument characters() {
    // Applies plain() first and the change second, so the change wins where both set a field, as
    // with the 240 size or the mono font. The block is passed along with the form because picking
    // a font needs its table.
    auto styled = [](std::function<void(XForm&, XParamBlock&)> change) {
        return [change](XParamBlock& b) {
            plain(b);
            change(b.form, b);
        };
    };
    return {"characters",
            {},
            Story{11,
                  {run(u"Plain ", styled([](XForm&, XParamBlock&) {})),
                   run(u"Bold ", styled([](XForm& f, XParamBlock&) { f.txtFace = kFaceBold; })),
                   run(u"Italic ", styled([](XForm& f, XParamBlock&) { f.txtFace = kFaceItalic; })),
                   run(u"Underlined ", styled([](XForm& f, XParamBlock&) { f.txtFace = kFaceUnderline; })),
                   run(u"Large ", styled([](XForm& f, XParamBlock&) { f.txtSize = 240; })),
                   run(u"Red ", styled([](XForm& f, XParamBlock&) { f.txtFore = kRed; })),
                   run(u"Mono {x}", styled([](XForm& f, XParamBlock& b) { f.txtFontHAnsi = font(b, "Liberation Mono"); })),
                   run(u"\r", styled([](XForm&, XParamBlock&) {}))}},
            colorsAndFonts};
}

FeatureDocument paragraphs() {
    // Puts the paragraph mark in the same run as the text, so both carry the changed rule.
    auto paragraph = [](const std::u16string& units, std::function<void(XRule&)> change) {
        return run(units + u"\r", [change](XParamBlock& b) {
            plain(b);
            change(b.rule);
        });
    };
    return {"paragraphs",
            {},
            Story{11,
                  {paragraph(u"Centred", [](XRule& r) { r.justification = 1; }),
                   paragraph(u"Right", [](XRule& r) { r.justification = 2; }),
                   paragraph(u"Indented",
                             [](XRule& r) {
                                 // Indents are in twips, 1440 to the inch: 1 inch left, half an
                                 // inch right and a quarter inch for the first line, which are the
                                 // margins the oracle test looks for.
                                 r.indentLeft = 1440;
                                 r.indentRight = 720;
                                 r.indentFirst = 360;
                             }),
                   paragraph(u"Spaced", [](XRule& r) {
                       // 240 and 480 twips are 12 and 24 points, read back as 0.17in and 0.33in.
                       // The leading of 360 with unit -1 reads back as 150%, a single line being
                       // 240.
                       r.spaceBefore = 240;
                       r.spaceBeforeUnit = 0;
                       r.spaceAfter = 480;
                       r.spaceAfterUnit = 0;
                       r.leading = 360;
                       r.leadingUnit = -1;
                   })}},
            colorsAndFonts};
}

FeatureDocument fields() {
    using namespace storycode;
    // Describes a whole field in one run: the instruction stands before the brace and the result
    // after it. The PAGE field below is instead spelled out with start, separator and end code
    // runs.
    auto fieldText = [](XParamBlock& b) {
        plain(b);
        b.form.txtData = kFieldStart;
    };
    return {"fields",
            {},
            Story{11,
                  {run(u"Page ", plain), code(kFieldStart, plain), run(u"PAGE", plain), code(kFieldSeparator, plain),
                   run(u"1", plain), code(kFieldEnd, plain), run(u" of the site ", plain),
                   run(u"HYPERLINK \"http://example.com/target\"{Example site", fieldText), run(u".\r", plain)}},
            colorsAndFonts};
}

FeatureDocument notes() {
    using namespace storycode;
    // The footnote has to stay first: the golden test erases the first side story to get the same
    // document with its endnote alone.
    return {"notes",
            {Story{7, {code(kFootnoteMark, plain), run(u" Footnote text.", plain)}},
             Story{8, {code(kEndnoteMark, plain), run(u" Endnote text.", plain)}}},
            Story{11,
                  {run(u"Noted", plain), code(kFootnoteReference, plain), run(u" and ended", plain),
                   code(kEndnoteReference, plain), run(u".\r", plain)}},
            colorsAndFonts};
}

FeatureDocument bookmarks() {
    // Kind 28 carries the bookmark's name as its text and kind 29 closes it. Neither text shows in
    // the document, which reads back as "Before marked after."; the accent and braces in the name
    // must survive as part of the name.
    auto mark = [](std::int32_t kind) {
        return [kind](XParamBlock& b) {
            plain(b);
            b.form.txtData = kind;
        };
    };
    return {"bookmarks",
            {},
            Story{11,
                  {run(u"Before ", plain), run(u"Caf\u00E9{1}", mark(28)), run(u"marked", plain), run(u"\u001D", mark(29)),
                   run(u" after.\r", plain)}},
            colorsAndFonts};
}

FeatureDocument revision() {
    return {"revision",
            {},
            Story{11,
                  {run(u"Kept ", plain), run(u"inserted", [](XParamBlock& b) {
                       plain(b);
                       b.form.revision = RevisionMark{0, 2, 1, 0x4C2A1E00};
                   }),
                   run(u" text.\r", plain)}},
            [](XParamBlock& b) {
                colorsAndFonts(b);
                // The name is given as UTF-8 bytes and contains braces, which are group marks in
                // RTF unless escaped.
                addAuthor("Ann {QA} M\xC3\xBCller", &b);
            }};
}

// Two list paragraphs, each delivered in two runs: the number is written once per paragraph.
FeatureDocument list() {
    // Static because the runs keep bare pointers to these arrays and are played after list() has
    // returned.
    static char16_t first[] = u"1.";
    static char16_t second[] = u"2.";
    auto item = [](char16_t* number) {
        return [number](XParamBlock& b) {
            plain(b);
            // The number links the paragraph to its list: ls 1 matches the override whose listIlfo
            // is 1, and that override's listIlst 10 matches the definition whose listDefId is 10.
            // Change them together.
            b.rule.level.ls = 1;
            b.rule.level.text = number;
            // Counts the digit and the full stop, not the terminating zero.
            b.rule.level.textLength = 2;
            b.rule.indentLeft = 720;
            b.rule.indentHanging = 360;
        };
    };
    auto definitions = [](XParamBlock& b) {
        colorsAndFonts(b);
        b.listDefs = static_cast<XListDef*>(allocMemory(sizeof(XListDef)));
        // Fresh memory is cleared because only a few fields are set below; the count must agree
        // with the single record allocated.
        std::memset(static_cast<void*>(b.listDefs), 0, sizeof(XListDef));
        b.listDefCount = 1;
        b.listDefs[0].listDefId = 10;
        editDefinitionLevel(b.listDefs[0], 0)->levelFollow = 9;
        editDefinitionLevel(b.listDefs[0], 0)->levelStartAt = 1;
        {
            auto level = editDefinitionLevel(b.listDefs[0], 0);
            // %1 stands for the first level's number, so the pattern yields the "1." and "2." that
            // the runs carry as ready text.
            setLevelText(*level, u"%1.");
        }
        b.listOvrs = static_cast<XListOvr*>(allocMemory(sizeof(XListOvr)));
        std::memset(static_cast<void*>(b.listOvrs), 0, sizeof(XListOvr));
        b.listOvrCount = 1;
        b.listOvrs[0].listIlst = 10;
        b.listOvrs[0].listIlfo = 1;
    };
    return {"list",
            {},
            Story{11, {run(u"First ", item(first)), run(u"item\r", item(first)), run(u"Second ", item(second)),
                       run(u"item\r", item(second))}},
            definitions};
}

}  // namespace

// Touches only language, size and font, so call it before changing any of these. Sizes are in
// tenths of a point: 120 is 12 points.
void plain(XParamBlock& b) {
    b.form.txtLangVal = 1033;
    b.form.txtSize = 120;
    b.form.txtFontHAnsi = font(b, "Liberation Serif");
}

// A document added here is also picked up by the golden, LibreOffice and pandoc tests, and needs a
// golden file of its name.
std::vector<FeatureDocument> featureDocuments() {
    return {characters(), paragraphs(), fields(), notes(), bookmarks(), revision(), list()};
}

FeatureDocument pictureThenTextDocument(CPicture* picture) {
    using namespace storycode;
    return {"picture-then-text",
            {},
            Story{11,
                  {run(u"Start of the paragraph above\r", plain), code(kPicture,
                                                                    [picture](XParamBlock& b) {
                                                                        plain(b);
                                                                        // Only the pointer is captured, so the picture must
                                                                        // outlive the playing of the document.
                                                                        b.form.picData = picture;
                                                                    }),
                   run(u" after the picture", plain), run(u" and bold\r", [](XParamBlock& b) {
                       plain(b);
                       b.form.txtFace = kFaceBold;
                   })}},
            colorsAndFonts};
}

FeatureDocument fieldResultDocument() {
    using namespace storycode;
    return {"field-result",
            {},
            Story{11,
                  {run(u"Go ", plain), code(kFieldStart, plain), run(u"HYPERLINK \"http://example.com/\"", plain),
                   code(kFieldSeparator, plain), run(u"Example", plain), code(kFieldEnd, plain), run(u" now\r", plain)}},
            colorsAndFonts};
}

// Text and mark share one run, so the right-to-left direction covers the whole paragraph. Any
// language other than 1025 gets the Hebrew name.
FeatureDocument bracketDocument(std::int16_t language) {
    auto rightToLeft = [language](XParamBlock& b) {
        plain(b);
        b.form.txtHint = 3;
        b.form.txtLangCs = language;
        b.form.txtCode = languageEncoding(language);
        b.rule.direction = 1;
    };
    // The text as the author typed it, in logical order.
    const std::u16string units = u"(a) [b]\r";
    return {language == 1025 ? "brackets-arabic" : "brackets-hebrew",
            {},
            Story{11, {run(units, rightToLeft)}},
            colorsAndFonts};
}

std::u16string russianParagraph() {
    std::u16string text;
    // A sentence is 44 units, so six give 264 and the seventh ends the loop at 308. Dropping the
    // last space leaves 307, ending in the full stop that the oracle test searches for before the
    // paragraph mark.
    for (int sentence = 1; text.size() <= 300; ++sentence)
        text += u"\u0421\u044A\u0435\u0448\u044C \u0435\u0449\u0451 " + std::u16string(1, static_cast<char16_t>(u'0' + sentence % 10)) +
                u" \u00AB\u043C\u044F\u0433\u043A\u0438\u0445\u00BB \u0431\u0443\u043B\u043E\u043A, \u0434\u0430 "
                u"\u0432\u044B\u043F\u0435\u0439 \u2014 \u0447\u0430\u044E. ";
    text.pop_back();
    return text;
}

std::vector<std::u16string> mixedParagraph() {
    return {u"\u041C\u0438\u0440, ", u"world 2 ", u"\u043C\u0438\u0440"};
}

// The oracle test cuts out the first nine and last ten units as the first and last words, so new
// wording needs new offsets there.
std::u16string greekParagraph() {
    return u"\u039E\u03B5\u03C3\u03BA\u03B5\u03C0\u03AC\u03B6\u03C9 \u03C4\u03B7\u03BD 2 "
           u"\u03C8\u03C5\u03C7\u03BF\u03C6\u03B8\u03CC\u03C1\u03B1 \u03B2\u03B4\u03B5\u03BB\u03C5\u03B3\u03BC\u03AF\u03B1.";
}

std::u16string chineseParagraph() {
    return u"\u4E2D\u6587\u6BB5\u843D\uFF0C\u4E00\u4E8C\u4E09 2024\u3002";
}

FeatureDocument scriptDocument() {
    // Both hints get the same language and the same two fonts; the hint decides which applies.
    // Hint 1 brings "world" out in the mono font, while hint 2 keeps the Russian in the serif font
    // set by plain().
    auto script = [](std::int16_t hint) {
        return [hint](XParamBlock& b) {
            plain(b);
            b.form.txtLangVal = 1049;
            b.form.txtFontAscii = font(b, "Liberation Mono");
            b.form.txtHint = hint;
            b.form.txtCode = hint == 1 ? 1280 : 1282;
        };
    };
    auto greek = [](XParamBlock& b) {
        plain(b);
        b.form.txtLangVal = 1032;
        b.form.txtHint = 2;
        b.form.txtCode = 1283;
        b.form.txtFace = kFaceItalic;
    };
    auto chinese = [](XParamBlock& b) {
        plain(b);
        // The Chinese language goes in the East Asian field, leaving txtLangVal at the English
        // that plain() set.
        b.form.txtLangEa = 2052;
        b.form.txtHint = 4;
        b.form.txtCode = 1057;
        b.form.txtFace = kFaceBold;
    };
    const std::vector<std::u16string> mixed = mixedParagraph();
    return {"scripts",
            {},
            Story{11,
                  {run(russianParagraph() + u"\r", script(2)), run(mixed[0], script(2)), run(mixed[1], script(1)),
                   run(mixed[2] + u"\r", script(2)), run(greekParagraph(), greek), run(u"\r", plain),
                   run(chineseParagraph(), chinese), run(u"\r", plain)}},
            colorsAndFonts};
}

std::string writeFeatureDocument(const FeatureDocument& document, const std::string& outputPath, SideStories sideStories) {
    platform::setLocalTimeForTesting([] {
        std::tm pinned{};
        pinned.tm_year = 2024 - 1900;
        // Months count from 0, so 2 is March.
        pinned.tm_mon = 2;
        pinned.tm_mday = 14;
        pinned.tm_hour = 9;
        pinned.tm_min = 30;
        return pinned;
    });
    platform::setMillisecondClockForTesting([] { return 1000u; });
    std::string bytes;
    {
        // The inner scope destroys the player and then the exporter while the clocks are still
        // pinned.
        CRTFExporter exporter(&exporterDescriptors[exporter::kRTF]);
        RequestPlayer player(exporter, outputPath);
        player.storedStories = document.storedStories;
        player.holdsSideStories = sideStories == SideStories::held;
        if (document.tables) document.tables(player.block);
        // A nonzero result leaves bytes empty, which callers take as failure.
        if (player.play(document.sideStories, document.mainStory) == 0) bytes = testsupport::readBytes(outputPath);
    }
    platform::setLocalTimeForTesting(nullptr);
    platform::setMillisecondClockForTesting(nullptr);
    return bytes;
}

}  // namespace rtftest
