// The body's control codes, fields, form fields, special fields and bookmarks, written by the emitter
// for one run at a time.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/translators/TranslatorRequest.h"
#include "export/rtf/CRTFExtruder.h"
#include "export/rtf/text/CRTFUnicode.h"
#include "foundation/FieldMask.h"
#include "foundation/memory/Memory.h"
#include "model/params/ParamBlockTables.h"
#include "model/story/StoryKinds.h"
#include "model/tables/CAuthorArray.h"
#include "model/tables/XStyle.h"
#include "tests/export/rtf/RTFCaptureEmitter.h"
#include "tests/support/RtfBraces.h"

namespace rtftest {
namespace {

class RTFBodyCodesTest : public ::testing::Test, protected CaptureFixture {
protected:
    RTFBodyCodesTest() {
        initXForm(&form);
        initXRule(&rule);
    }
    // Writes one code; answers what was written and sets `answer`.
    std::string code(char16_t unit) {
        answer = emitter->writeControlCode(unit, form, rule, fields);
        return emitter->take();
    }
    // One run of text in `form`: its group begun, the text, its end.
    void textRun(const std::u16string& units, std::int32_t encoding) {
        emitter->beginCharacterRun(form, 0);
        emitter->writeText(units.data(), static_cast<std::int32_t>(units.size()), encoding);
        emitter->endCharacterRun(fields);
    }
    XForm form{};
    XRule rule{};
    RTFFieldState fields{};
    std::int16_t answer = -1;
};

struct CodeCase {
    const char* what;
    char16_t code;
    std::function<void(XForm&, XRule&, StillPlacer&)> setUp;
    std::string expected;
    std::int16_t answer;
    std::string placed;
};

TEST_F(RTFBodyCodesTest, EachCodeWritesItsLiteralOrHasItsStoryPlaced) {
    const auto none = [](XForm&, XRule&, StillPlacer&) {};
    const std::vector<CodeCase> cases = {
        {"note-number mark", storycode::kFootnoteMark, none, "\\chftn ", 7, ""},
        {"line break", storycode::kLineBreak, none, "\\line ", 6, ""},
        {"page break", storycode::kPageBreak, none, "\\page ", 6, ""},
        {"tab", storycode::kTab, none, "\\tab ", 5, ""},
        {"paragraph end", storycode::kParagraphEnd, none, "\r\n\\par ", 7, ""},
        {"optional hyphen", storycode::kOptionalHyphen, none, "\\-", 2, ""},
        {"non-breaking hyphen", storycode::kNonBreakingHyphen, none, "\\_", 2, ""},
        {"a cell's own tab", storycode::kCellTab, none, "\\tab ", 5, ""},
        {"a unit past the codes is text", 26, none, "", 1, ""},
        {"header anchor", storycode::kHeader, none, "", 0, ""},
        {"a cell mark outside a table is text", storycode::kCellEnd, none, "", 1, ""},
        {"table anchor", storycode::kTable, [](XForm& f, XRule&, StillPlacer&) { f.txtData = 7; }, "", 0, "table 7;"},
        {"comment", storycode::kComment, none, "", 0, "comment;"},
        {"footnote reference", storycode::kFootnoteReference, none, "\\chftn ", 0, "footnote;"},
        {"a footnote reference with its own mark", storycode::kFootnoteReference,
         [](XForm& f, XRule&, StillPlacer&) { f.txtData = 1; }, "", 0, "footnote;"},
        {"endnote reference", storycode::kEndnoteReference, none, "\\chftn ", 0, "endnote;"},
        {"date", storycode::kSpecialCharacter, [](XForm& f, XRule&, StillPlacer&) { f.txtData = 6; }, "\\chdate ", 8,
         ""},
        {"page number as roman", storycode::kSpecialCharacter,
         [](XForm& f, XRule&, StillPlacer&) { f.txtData = 8 + 65536; },
         "{\\field{\\*\\fldinst PAGE \\\\* ROMAN}{\\fldrslt }}", 0, ""},
        {"page number without a switch", storycode::kSpecialCharacter,
         [](XForm& f, XRule&, StillPlacer&) { f.txtData = 5 * 65536 + 8; },
         "{\\field{\\*\\fldinst PAGE }{\\fldrslt }}", 0, ""},
        {"a special character without a field", storycode::kSpecialCharacter,
         [](XForm& f, XRule&, StillPlacer&) { f.txtData = 13; }, "", 0, ""},
        {"annotation range start", storycode::kSpecialCharacter,
         [](XForm& f, XRule&, StillPlacer&) {
             f.txtData = 30;
             f.revision.id = 4;
         },
         "{\\*\\atrfstart 4}", 0, ""},
        {"annotation range end without an id", storycode::kSpecialCharacter,
         [](XForm& f, XRule&, StillPlacer&) {
             f.txtData = 31;
             f.revision.id = -333;
         },
         "", 0, ""},
        // The author stands before the annotation's group (CommentsTest), so the reference that ties the
        // annotation to its range and the date are left here.
        {"annotation information", storycode::kSpecialCharacter,
         [](XForm& f, XRule&, StillPlacer&) {
             f.txtData = 84;
             f.revision.id = 0;
             f.revision.date = 99;
             f.revision.author = 1;
         },
         "{\\*\\atnref 0}{\\*\\atndate 99}", 0, ""},
        {"annotation information of an unknown author, without an id", storycode::kSpecialCharacter,
         [](XForm& f, XRule&, StillPlacer&) {
             f.txtData = 84;
             f.revision.id = -333;
             f.revision.author = 5;
         },
         "", 0, ""},
    };
    for (const CodeCase& c : cases) {
        initXForm(&form);
        initXRule(&rule);
        placer.placed.clear();
        c.setUp(form, rule, placer);
        EXPECT_EQ(code(c.code), c.expected) << c.what;
        EXPECT_EQ(answer, c.answer) << c.what;
        EXPECT_EQ(placer.placed, c.placed) << c.what;
    }
}

using testsupport::braceBalance;

TEST_F(RTFBodyCodesTest, FieldsNestInTheRunGroupsAndAlwaysBalance) {
    // Each run: its group, its content, its end; the field literals take the group over.
    const auto run = [&](const std::function<void()>& content) {
        emitter->beginCharacterRun(form, 0);
        content();
        emitter->endCharacterRun(fields);
    };
    const auto text = [&](const char16_t* units) {
        return [&, units] { emitter->writeText(units, static_cast<std::int32_t>(std::char_traits<char16_t>::length(units)), 1280); };
    };
    const auto codeRun = [&](char16_t unit) {
        return [&, unit] { emitter->writeControlCode(unit, form, rule, fields); };
    };

    // A field with a result, a field without one, and stray separators and ends with no field open.
    run(codeRun(storycode::kFieldStart));
    run(text(u"PAGE"));
    run(codeRun(storycode::kFieldSeparator));
    run(text(u"1"));
    run(codeRun(storycode::kFieldEnd));
    run(codeRun(storycode::kFieldStart));
    run(text(u"NUMPAGES"));
    run(codeRun(storycode::kFieldEnd));
    run(codeRun(storycode::kFieldSeparator));
    run(codeRun(storycode::kFieldEnd));
    const std::string rtf = emitter->take();
    EXPECT_EQ(braceBalance(rtf), 0) << rtf;
    EXPECT_EQ(fields.fieldDepth, 0);
    EXPECT_EQ(fields.resultDepth, 0);
    EXPECT_NE(rtf.find("{\\field{\\*\\fldinst {"), std::string::npos) << rtf;
    // The result starts with its own first character, not with a blank of ours.
    EXPECT_NE(rtf.find("accnone }}{\\fldrslt {"), std::string::npos) << rtf;

    // A dirty and locked field start.
    XField field{};
    field.dirty = 1;
    field.locked = 1;
    setXFormField(form, field);
    EXPECT_EQ(code(storycode::kFieldStart), "{\\field\\flddirty\\fldlock{\\*\\fldinst ");
}

// A field never ended (a damaged document) is closed where its story or cell ends: in its instruction,
// in its result, or nested, every group it opened is closed, and the story after it stands outside it.
TEST_F(RTFBodyCodesTest, FieldsNeverEndedCloseEveryGroupTheyOpened) {
    const auto codeRun = [&](char16_t unit) {
        emitter->beginCharacterRun(form, 0);
        emitter->writeControlCode(unit, form, rule, fields);
        emitter->endCharacterRun(fields);
    };
    const struct {
        const char* what;
        std::vector<char16_t> codes;
    } cases[] = {
        {"in its instruction", {storycode::kFieldStart}},
        {"in its result", {storycode::kFieldStart, storycode::kFieldSeparator}},
        {"nested in a result, the inner in its instruction",
         {storycode::kFieldStart, storycode::kFieldSeparator, storycode::kFieldStart}},
        {"one ended, one not", {storycode::kFieldStart, storycode::kFieldSeparator, storycode::kFieldStart,
                                storycode::kFieldSeparator, storycode::kFieldEnd}},
        {"none open", {}},
    };
    for (const auto& c : cases) {
        fields = {};
        for (const char16_t code : c.codes) {
            codeRun(code);
            textRun(u"x", 1280);
        }
        emitter->closeOpenFields(fields);
        textRun(u"after", 1280);
        emitter->flush();
        const std::string rtf = emitter->take();
        EXPECT_EQ(braceBalance(rtf), 0) << c.what << ": " << rtf;
        EXPECT_EQ(fields.fieldDepth, 0) << c.what;
        EXPECT_EQ(fields.resultDepth, 0) << c.what;
        // The text after the story opens a group of its own at the story's level, with no "\plain".
        const std::size_t after = rtf.find("{\\lang1033\\f0\\fs20\\kerning0 after}");
        ASSERT_NE(after, std::string::npos) << c.what << ": " << rtf;
        EXPECT_EQ(braceBalance(rtf.substr(0, after)), 0) << c.what << ": " << rtf;
    }
}

// A story's runs, each one buffered run: its units, and whether it stands in a table cell or ends a row.
struct StoryRun {
    std::u16string units;
    bool inCell = false;
    bool endsRow = false;
};

// Where a field never ended stops: at the end of its table cell, so the cell mark stands where it stands
// after a field that ends, and at the end of a story replayed whole.
TEST_F(RTFBodyCodesTest, AFieldNeverEndedClosesAtItsCellsEndAndAtItsStorysEnd) {
    const auto write = [&](std::int16_t selector, const std::vector<StoryRun>& runs) {
        CRTFExtruder story(emitter, selector);
        for (const StoryRun& run : runs) {
            initXForm(&block.form);
            initXRule(&block.rule);
            block.rule.cellOfRow = run.inCell ? 1 : 0;
            block.rule.lastCellOfRow = run.endsRow ? 1 : 0;
            std::u16string units = run.units;
            block.textBuffer = units.data();
            block.textLength = static_cast<std::int32_t>(units.size());
            story.takeRun(block);
        }
        story.replay(true);
        emitter->flush();
        return emitter->take();
    };
    const auto cellRow = [](bool ended) {
        std::vector<StoryRun> runs = {{u"\x14", true}, {u" PAGE ", true}, {u"\x15", true}, {u"1", true}};
        if (ended) runs.push_back({u"\x16", true});
        runs.insert(runs.end(), {{u"\x10", true}, {u"B", true}, {u"\x10", true}, {u"\x10", true, true}});
        return runs;
    };
    const std::string ended = write(exportkind::kTable, cellRow(true));
    const std::string unended = write(exportkind::kTable, cellRow(false));
    EXPECT_EQ(braceBalance(unended), 0) << unended;
    const std::size_t endedCell = ended.find("\\cell");
    const std::size_t unendedCell = unended.find("\\cell");
    ASSERT_NE(endedCell, std::string::npos) << ended;
    ASSERT_NE(unendedCell, std::string::npos) << unended;
    EXPECT_EQ(braceBalance(unended.substr(0, unendedCell)), braceBalance(ended.substr(0, endedCell))) << unended;

    const std::string header =
        write(exportkind::kHeader, {{u"\x14"}, {u" PAGE "}, {u"\x15"}, {u"1"}, {u"\x14"}, {u" NUMPAGES "}});
    EXPECT_EQ(braceBalance(header), 0) << header;
    // The paragraph end the story closes with stands outside the fields.
    const std::size_t paragraphEnd = header.rfind("\\par");
    ASSERT_NE(paragraphEnd, std::string::npos) << header;
    EXPECT_EQ(braceBalance(header.substr(0, paragraphEnd)), 0) << header;
}

// Inside a field a run's group starts from plain text: a result run without the bold of the run that
// began the field is not bold in the reader, which inherits what the field's group states.
TEST_F(RTFBodyCodesTest, RunsInsideAFieldStartFromPlainText) {
    XForm bold = form;
    bold.txtFace = kFaceBold;
    const auto codeRun = [&](const XForm& look, char16_t unit) {
        emitter->beginCharacterRun(look, 0);
        emitter->writeControlCode(unit, look, rule, fields);
        emitter->endCharacterRun(fields);
    };
    codeRun(bold, storycode::kFieldStart);
    textRun(u"DATE", 1280);
    codeRun(bold, storycode::kFieldSeparator);
    textRun(u"result", 1280);
    codeRun(bold, storycode::kFieldEnd);
    textRun(u"after", 1280);
    emitter->flush();
    const std::string rtf = emitter->take();
    EXPECT_EQ(braceBalance(rtf), 0) << rtf;
    EXPECT_NE(rtf.find("{\\fldrslt {\\plain\\ltrch\\lang1033\\f0\\fs20\\kerning0\\accnone result}"), std::string::npos)
        << rtf;
    EXPECT_NE(rtf.find("{\\plain\\ltrch\\lang1033\\f0\\fs20\\kerning0\\accnone DATE}"), std::string::npos) << rtf;
    // Outside the field the body's own level needs no reset.
    EXPECT_NE(rtf.find("}{\\lang1033\\f0\\fs20\\kerning0 after}"), std::string::npos) << rtf;
}

// A field's depth counts one a field: a document of 32,768 fields open at once (a damaged one that never
// ends them) still has each separated and ended, where the 16-bit depth wrapped and every separator after
// it was lost.
TEST_F(RTFBodyCodesTest, FieldsOpenPastSixteenBitsAreEachSeparatedAndEnded) {
    constexpr int kOpen = 32768 + 2;
    const auto codeRun = [&](char16_t unit) {
        emitter->beginCharacterRun(form, 0);
        emitter->writeControlCode(unit, form, rule, fields);
        emitter->endCharacterRun(fields);
    };
    // Each field in the result of the one before it, all ended at last.
    for (int field = 0; field < kOpen; ++field) {
        codeRun(storycode::kFieldStart);
        codeRun(storycode::kFieldSeparator);
    }
    for (int field = 0; field < kOpen; ++field) codeRun(storycode::kFieldEnd);
    const std::string rtf = emitter->take();
    std::size_t results = 0;
    for (std::size_t at = rtf.find("{\\fldrslt "); at != std::string::npos; at = rtf.find("{\\fldrslt ", at + 1)) ++results;
    EXPECT_EQ(results, static_cast<std::size_t>(kOpen));
    EXPECT_EQ(braceBalance(rtf), 0);
    EXPECT_EQ(fields.fieldDepth, 0);
    EXPECT_EQ(fields.resultDepth, 0);
}

struct FormFieldCase {
    const char* what;
    std::function<void(XForm&)> setUp;
    std::string expected;  // after the field start literal
};

// The form field of a drop-down whose every entry is "e<i>", as the writer gives it.
std::string allEntriesField() {
    std::string field = "{\\*\\formfield{\\fftype2\\ffdefres2\\ffhaslistbox1";
    for (int i = 0; i < kDropDownEntries; ++i) field += "{\\*\\ffl e" + std::to_string(i) + "}";
    return field + "}}";
}

TEST_F(RTFBodyCodesTest, FormFieldsFollowTheFieldStartWithTheirTextsEscaped) {
    const std::vector<FormFieldCase> cases = {
        {"check box",
         [](XForm& f) {
             XffData d = xformFormFieldData(f);
             f.fieldType = 3;
             d.calcOnExit = 1;
             std::strcpy(d.name, "Ok{1}");
             std::strcpy(d.cb_checkBoxSize, "20");
             setXFormFormFieldData(f, d);
         },
         "{\\*\\formfield{\\fftype1\\ffrecalc1{\\*\\ffname Ok\\{1\\}}\\ffhps20\\ffsize1}}"},
        {"text input",
         [](XForm& f) {
             XffData d = xformFormFieldData(f);
             f.fieldType = 4;
             std::strcpy(d.ti_defaultText, "Stra\xC3\x9F" "e");
             std::strcpy(d.ti_format, "UPPER");
             std::strcpy(d.ti_maxLength, "40");
             d.ti_type = 1;
             setXFormFormFieldData(f, d);
         },
         "{\\*\\formfield{\\fftype0{\\*\\ffdeftext Stra\\u223?e}{\\*\\ffformat UPPER}\\ffmaxlen40\\fftypetxt1}}"},
        {"a drop-down without entries", [](XForm& f) { f.fieldType = 5; }, "{\\*\\formfield{\\fftype2}}"},
        {"a drop-down claiming more entries than it holds",
         [](XForm& f) {
             XffData d = xformFormFieldData(f);
             f.fieldType = 5;
             d.dd_listEntryNum = 300;
             d.dd_defaultIndex = 2;
             for (int i = 0; i < kDropDownEntries; ++i)
                 std::snprintf(d.dd_listEntry[i], kDropDownEntryBytes, "e%d", i);
             setXFormFormFieldData(f, d);
         },
         allEntriesField()},
    };
    for (const FormFieldCase& c : cases) {
        initXForm(&form);
        c.setUp(form);
        EXPECT_EQ(code(storycode::kFieldStart), "{\\field{\\*\\fldinst " + c.expected) << c.what;
    }
}

struct FieldRunCase {
    const char* what;
    std::u16string units;
    std::string expected;
};

TEST_F(RTFBodyCodesTest, FieldRunsSplitInstructionAndResultAndKeepEveryCharacter) {
    const std::u16string longTarget(400, u'x');
    const std::vector<FieldRunCase> cases = {
        {"instruction and result", u"HYPERLINK \"http://a.example/\"{Site",
         "{\\field {\\*\\fldinst HYPERLINK \"http://a.example/\" }{\\fldrslt Site}}"},
        {"no result", u"PAGE", "{\\field {\\*\\fldinst PAGE }{\\fldrslt }}"},
        {"braces of the result are kept", u"REF a{b{c}", "{\\field {\\*\\fldinst REF a }{\\fldrslt b\\{c\\}}}"},
        {"an instruction's own braces come with a backslash and stay in it",
         u"\\{}\\{\\field\\{\\*\\fldinst X}}\\{{shown",
         "{\\field {\\*\\fldinst \\{\\}\\{\\\\field\\{\\\\*\\\\fldinst X\\}\\}\\{ }{\\fldrslt shown}}"},
        {"an instruction of two characters", u"AB{x", ""},
        {"backslashes, braces and characters outside ASCII", u"REF \\* }\u4E2D{\u00E9",
         "{\\field {\\*\\fldinst REF \\\\* \\}\\u20013? }{\\fldrslt \\u233?}}"},
        {"a long instruction is written whole", u"HYPERLINK " + longTarget,
         "{\\field {\\*\\fldinst HYPERLINK " + std::string(400, 'x') + " }{\\fldrslt }}"},
    };
    for (const FieldRunCase& c : cases) {
        emitter->writeFieldRun(form, c.units.data(), static_cast<std::int32_t>(c.units.size()));
        EXPECT_EQ(emitter->take(), c.expected) << c.what;
    }
    XField dirty{};
    dirty.dirty = 1;
    setXFormField(form, dirty);
    const std::u16string page = u"PAGE";
    emitter->writeFieldRun(form, page.data(), 4);
    EXPECT_EQ(emitter->take(), "{\\field \\flddirty{\\*\\fldinst PAGE }{\\fldrslt }}");
}

TEST_F(RTFBodyCodesTest, BookmarksAreNamedWithTheirNameEscaped) {
    const std::u16string name = u"Sec{1}\u00E9";
    emitter->writeBookmark(name.data(), static_cast<std::int32_t>(name.size()), 28);
    emitter->writeBookmark(name.data(), static_cast<std::int32_t>(name.size()), 29);
    EXPECT_EQ(emitter->take(), "{\\*\\bkmkstart Sec\\{1\\}\\u233?}{\\*\\bkmkend Sec\\{1\\}\\u233?}");
    // A mark run of one control unit and an unknown kind write nothing; a name of one letter is a name.
    const std::u16string unnamedEnd = u"\u001D";
    emitter->writeBookmark(unnamedEnd.data(), 1, 29);
    emitter->writeBookmark(name.data(), static_cast<std::int32_t>(name.size()), 30);
    EXPECT_EQ(emitter->take(), "");
    emitter->writeBookmark(name.data(), 1, 28);
    EXPECT_EQ(emitter->take(), "{\\*\\bkmkstart S}");
}

TEST_F(RTFBodyCodesTest, NoteGroupsOpenForNotesAndCommentsOnly) {
    const std::pair<std::int16_t, std::string> cases[] = {
        {5, "\\chatn{\\*\\annotation "}, {7, "{\\footnote "}, {8, "{\\footnote\\ftnalt "}, {2, ""}, {11, ""}};
    for (const auto& [selector, expected] : cases) {
        EXPECT_EQ(emitter->openNoteGroup(selector), expected.empty() ? 0 : 1) << selector;
        EXPECT_EQ(emitter->take(), expected) << selector;
    }
    emitter->closeNoteGroup();
    EXPECT_EQ(emitter->take(), "}\r\n");
}

// A comment story replayed by its extruder: its author's initials and name come before the mark that
// opens the annotation, where readers take them; the date stays inside. A comment written as it is
// delivered waits for the run that names its author, wherever that run comes.
TEST_F(RTFBodyCodesTest, ACommentsInitialsAndAuthorPrecedeItsAnnotation) {
    block.authors->setInitials(block.authors->add("Bo {B}"), "B\\B");
    const struct {
        const char* what;
        const char* author;
        std::string opening;
    } cases[] = {
        {"an author with initials, escaped", "Bo {B}", "{\\*\\atnid B\\\\B}{\\*\\atnauthor Bo \\{B\\}}\\chatn{\\*\\annotation "},
        {"an author without initials", "Ann", "{\\*\\atnauthor Ann}\\chatn{\\*\\annotation "},
        {"an author the table lacks", "Nobody", "\\chatn{\\*\\annotation "},
    };
    auto takeText = [this](CRTFExtruder& comment, std::u16string units) {
        initXForm(&block.form);
        block.textBuffer = units.data();
        block.textLength = static_cast<std::int32_t>(units.size());
        comment.takeRun(block);
    };
    auto takeInformation = [this](CRTFExtruder& comment, const char* author) {
        initXForm(&block.form);
        block.form.txtData = 84;
        block.form.revision.date = 99;
        block.form.revision.author = static_cast<std::int16_t>(block.authors->find(author));
        std::u16string units(1, storycode::kSpecialCharacter);
        block.textBuffer = units.data();
        block.textLength = 1;
        comment.takeRun(block);
    };
    for (const bool streamed : {false, true}) {
        for (const auto& c : cases) {
            CRTFExtruder comment(emitter, 5);
            if (streamed) {
                comment.stream();
                takeText(comment, u"Remark\r");
                comment.replayTaken();
                takeText(comment, u"More");
                comment.replayTaken();
                EXPECT_EQ(emitter->take(), "") << c.what << ": nothing before the author is known";
                takeInformation(comment, c.author);
                comment.replayTaken();
                comment.replayRest();
            } else {
                takeInformation(comment, c.author);
                takeText(comment, u"Remark");
                comment.replay(true);
            }
            comment.closeStoryGroup();
            const std::string rtf = emitter->take();
            EXPECT_EQ(rtf.rfind(c.opening, 0), 0u) << c.what << (streamed ? " (streamed)" : "") << ": " << rtf;
            EXPECT_NE(rtf.find("{\\*\\atndate 99}"), std::string::npos) << c.what << ": " << rtf;
            EXPECT_NE(rtf.find("Remark"), std::string::npos) << c.what << ": " << rtf;
            EXPECT_EQ(rtf.find("atnauthor", c.opening.size()), std::string::npos) << c.what << ": " << rtf;
        }
    }
}

TEST_F(RTFBodyCodesTest, RunGroupsOpenWithTheirPropertiesAndAnAnnotationReferenceOpensItsOwn) {
    form.txtSize = 200;
    emitter->beginCharacterRun(form, 0);
    emitter->endCharacterRun(fields);
    EXPECT_EQ(emitter->take(), "{\\lang1033\\f0\\fs40\\kerning0 }");
    form.revision.type = 5;
    form.revision.date = 12;
    emitter->beginCharacterRun(form, 0);
    EXPECT_EQ(emitter->take(), "\\chatn {\\*\\annotation{\\*\\atndate 12}\\ltrch\\lang1033\\f0\\fs40\\kerning0\\accnone ");
}

}  // namespace
}  // namespace rtftest

namespace rtftest {
namespace {

// A list paragraph whose number text is "1." in list 1 (a definition whose level 0 is followed by a tab).
class RTFParagraphStartTest : public RTFBodyCodesTest {
protected:
    RTFParagraphStartTest() {
        block.listDefs = static_cast<XListDef*>(allocMemory(sizeof(XListDef)));
        std::memset(static_cast<void*>(block.listDefs), 0, sizeof(XListDef));
        block.listDefCount = 1;
        block.listDefs[0].listDefId = 10;
        editDefinitionLevel(block.listDefs[0], 0)->levelFollow = 9;
        block.listOvrs = static_cast<XListOvr*>(allocMemory(sizeof(XListOvr)));
        std::memset(static_cast<void*>(block.listOvrs), 0, sizeof(XListOvr));
        block.listOvrCount = 1;
        block.listOvrs[0].listIlst = 10;
        block.listOvrs[0].listIlfo = 1;
        rule.level.ls = 1;
        rule.level.text = number;
        rule.level.textLength = 2;
        std::strcpy(rule.level.font, "Arial");
    }
    std::string start() {
        emitter->writeParagraphProps(rule, 0);
        return emitter->take();
    }
    char16_t number[3] = u"1.";
};

TEST_F(RTFParagraphStartTest, TheListNumberIsWrittenAtTheFirstRunOfEachParagraphOnly) {
    const std::string numbered = "{\\listtext\\pard\\plain \\f1 1.\\tab}\\pard";
    EXPECT_EQ(start().rfind(numbered, 0), 0u);
    EXPECT_EQ(start().rfind("\\pard\\widctlpar", 0), 0u) << "a later run of the same paragraph";
    // A footnote written inside the paragraph, itself a list paragraph, numbers its own paragraph and
    // leaves this one as it was.
    placer.footnote = [&] {
        emitter->openNoteGroup(7);
        EXPECT_NE(start().find("{\\footnote " + numbered), std::string::npos) << "the note's paragraph";
        code(storycode::kParagraphEnd);
        emitter->closeNoteGroup();
    };
    emitter->writeControlCode(storycode::kFootnoteReference, form, rule, fields);
    placer.footnote = nullptr;
    emitter->take();
    EXPECT_EQ(start().rfind("\\pard\\widctlpar", 0), 0u) << "back in the paragraph around the note";
    code(storycode::kParagraphEnd);
    EXPECT_EQ(start().rfind(numbered, 0), 0u) << "the next paragraph";
    code(storycode::kLineBreak);
    EXPECT_EQ(start().rfind("\\pard\\widctlpar", 0), 0u) << "a line break ends no paragraph";
    code(storycode::kSectionBreak);
    EXPECT_EQ(start().rfind(numbered, 0), 0u) << "after a section break";
}

TEST_F(RTFParagraphStartTest, AParagraphStatesItsTableDepthStyleAndListReference) {
    rule.level.text = nullptr;  // an empty number text: no number group, still the list reference
    rule.cellOfRow = 1;
    rule.styleTag = 5;
    placer.depth = 2;
    const std::string words = start();
    EXPECT_EQ(words.rfind("\\pard\\intbl\\itap2\\s4\\widctlpar", 0), 0u) << words;
    EXPECT_NE(words.find("\\ls1\\ilvl0 "), std::string::npos) << words;
    // A continued paragraph restates its properties only.
    emitter->writeParagraphProps(rule, 1);
    EXPECT_EQ(emitter->take().rfind("\\widctlpar", 0), 0u);
}

// Runs of text whose openings are the same share one group; the group's end waits for the next output,
// which writes it first unless it is another such run.
TEST_F(RTFBodyCodesTest, RunsOfTextWithTheSameOpeningShareOneGroup) {
    const std::string opening = "{\\lang1033\\f0\\fs24\\kerning0 ";
    form.txtSize = 120;
    textRun(u"ab ", 1280);
    textRun(u"cd", 1282);
    form.txtFace = kFaceBold;
    textRun(u"e", 1280);
    emitter->writeParagraphProps(rule, 0);
    const std::string shared = opening + "ab cd}{\\lang1033\\f0\\fs24\\kerning0\\b e}\\pard";
    EXPECT_EQ(emitter->take().substr(0, shared.size()), shared);

    // A run that is not only text (a control code) keeps its group to itself.
    form.txtFace = 0;
    textRun(u"f", 1280);
    emitter->beginCharacterRun(form, 0);
    emitter->writeControlCode(storycode::kTab, form, rule, fields);
    emitter->endCharacterRun(fields);
    textRun(u"g", 1280);
    emitter->flush();
    EXPECT_EQ(emitter->take(), opening + "f}" + opening + "\\tab }" + opening + "g}");
}

// The emitter keeps the openings it composed last and uses one again for a run that shows the same:
// runs taking turns between more looks than it keeps, each differing from the one before in one thing
// an opening shows, and runs that differ only in what no opening shows (where they lie, their text
// encoding, their anchor), each open as the run opens alone in a fresh emitter.
TEST_F(RTFBodyCodesTest, EachRunOpensWithWhatItShowsWhateverWasOpenedBefore) {
    form.txtSize = 240;
    const auto with = [&](const std::function<void(XForm&)>& change) {
        XForm changed = form;
        change(changed);
        return changed;
    };
    const XForm plain = form;
    const XForm bold = with([](XForm& f) { f.txtFace = kFaceBold; });
    const XForm italic = with([](XForm& f) { f.txtFace = kFaceItalic; });
    const XForm larger = with([](XForm& f) { f.txtSize = 280; });
    const XForm french = with([](XForm& f) { f.txtLangVal = 1036; });
    const XForm hinted = with([](XForm& f) { f.txtLangEa = 2052; f.txtHint = 4; });
    const XForm red = with([](XForm& f) { f.txtFore = kRed; });
    const XForm styled = with([](XForm& f) { f.styleTag = 3; });
    const XForm raised = with([](XForm& f) { f.txtBase = 6; });
    const XForm elsewhere = with([](XForm& f) { f.position = 400; f.txtCode = 1282; f.txtData = 9; });
    // No two runs in turn look alike: each has a group of its own, as it has alone.
    const std::vector<XForm> runs = {plain,  bold,   plain,  italic,    larger, bold,   french, hinted, red,
                                     styled, raised, elsewhere, bold, hinted, plain, larger, elsewhere};
    std::string expected;
    for (const XForm& run : runs) {
        CaptureFixture alone;
        alone.emitter->beginCharacterRun(run, 0);
        alone.emitter->writeText(u"x", 1, 1280);
        alone.emitter->endCharacterRun(fields);
        alone.emitter->flush();
        expected += alone.emitter->take();
    }
    for (const XForm& run : runs) {
        emitter->beginCharacterRun(run, 0);
        emitter->writeText(u"x", 1, 1280);
        emitter->endCharacterRun(fields);
    }
    emitter->flush();
    EXPECT_EQ(emitter->take(), expected);
}

// A reader skips as many bytes after each escape as the last "\uc" in force said, and a group's end
// gives back the count in force where it opened. Characters of two bytes in a double-byte code page fall
// back to one byte, "?", so such text needs no other count; UTF-8 text of three bytes does.
TEST_F(RTFBodyCodesTest, EscapesAnnounceTheirFallbackCountWhereTheCountInForceDiffers) {
    constexpr std::int32_t kSimplifiedChinese = 1057;
    constexpr std::int32_t kCyrillic = 1282;
    constexpr std::int32_t kUtf8 = 0x7E;
    form.txtSize = 120;
    const std::string opening = "{\\lang1033\\f0\\fs24\\kerning0 ";

    // Chinese, then Russian going on in the same group: one fallback byte throughout.
    textRun(u"\u4E2D\u6587", kSimplifiedChinese);
    textRun(u"\u0416", kCyrillic);
    emitter->flush();
    EXPECT_EQ(emitter->take(), opening + "\\u20013?\\u25991?\\u1046\\'c6}");

    // Three bytes announced inside a group: Russian going on in it announces one byte again...
    textRun(u"\u4E2D", kUtf8);
    textRun(u"\u0416", kCyrillic);
    // ...and after the group's end, where one is in force again, a new group's text needs no word.
    form.txtFace = kFaceBold;
    textRun(u"\u0416", kCyrillic);
    emitter->flush();
    EXPECT_EQ(emitter->take(), opening + "\\uc0003\\u20013\\'e4\\'b8\\'ad\\uc0001\\u1046\\'c6}" +
                                   "{\\lang1033\\f0\\fs24\\kerning0\\b \\u1046\\'c6}");

    // A group that ends on three bytes leaves the next group's Chinese at one byte, unannounced.
    form.txtFace = 0;
    textRun(u"\u4E2D", kUtf8);
    form.txtFace = kFaceBold;
    textRun(u"\u4E2D", kSimplifiedChinese);
    emitter->flush();
    EXPECT_EQ(emitter->take(), opening + "\\uc0003\\u20013\\'e4\\'b8\\'ad}" +
                                   "{\\lang1033\\f0\\fs24\\kerning0\\b \\u20013?}");
}

// A run's text is written a stretch of plain units at a time: whatever lies around and between the
// stretches, the bytes are those of escaping the run unit by unit (CRTFUnicode::escapeUnit), with units
// the converter has not met before and with a run longer than one written piece.
TEST_F(RTFBodyCodesTest, TextIsWrittenAsEscapingItUnitByUnitWouldWriteIt) {
    constexpr std::int32_t kWindowsLatin1 = 1280;
    constexpr std::int32_t kUtf8 = 0x7E;
    std::u16string longRun(std::size_t{1} << 20, u'a');
    longRun.insert(longRun.size() - 3, u"{\u00e9}");
    const struct {
        const char* what;
        std::int32_t encoding;
        std::u16string units;
    } runs[] = {
        {"plain units alone", kWindowsLatin1, u"plain words"},
        {"escapes between stretches", kWindowsLatin1, u"a{b}c\\d\te\u00e9f"},
        {"escapes at both ends", kWindowsLatin1, u"\u2018quoted\u2019"},
        {"escapes alone", kWindowsLatin1, u"\u00e9\u00e8{}"},
        {"fallback counts announced between stretches", kUtf8, u"x\u4e2dy\u00e9z\u4e2d"},
        {"a run past one written piece", kWindowsLatin1, longRun},
    };
    for (const auto& run : runs) {
        CRTFUnicode converter(run.encoding);
        std::int16_t state = 1;
        std::string expected;
        char bytes[CRTFUnicode::kRoom];
        for (const char16_t unit : run.units)
            expected.append(bytes, static_cast<std::size_t>(converter.escapeUnit(unit, bytes, CRTFUnicode::kRoom, state)));
        // Twice: first with units the emitter's converter meets the first time, then with them known.
        for (int round = 0; round < 2; ++round) {
            emitter->writeText(run.units.data(), static_cast<std::int32_t>(run.units.size()), run.encoding);
            emitter->flush();
            const std::string written = emitter->take();
            EXPECT_TRUE(written == expected) << run.what << ", round " << round << ": " << written.substr(0, 80);
        }
    }
}

struct UnsaidCase {
    const char* what;
    std::function<void(XForm&, XParamBlock&)> setUp;
    // Where the run is written: at the body's level, in a footnote placed at its reference, in a field.
    enum class Place { kBody, kFootnote, kField } place;
    std::string expected;
};

// The words a run group leaves out are those whose value the reader has where the group opens: at the
// body's level, the defaults of RTF, unless a style of the document states the word's field; inside a
// group of ours that may state formatting (a note's reference, a field), none, after "\plain".
TEST_F(RTFBodyCodesTest, ARunGroupLeavesOutOnlyTheWordsTheReaderHasWhereItOpens) {
    const auto none = [](XForm&, XParamBlock&) {};
    const auto styleStating = [](int bit) {
        return [bit](XForm&, XParamBlock& b) {
            XStyle* style = newXStyle();
            style->styleBase = -1;
            setMaskBit(style->styleForm.changeBits, bit);
            addStyle(style, &b);
        };
    };
    constexpr int kLanguageBit = 2;
    constexpr int kEmphasisBit = 20;
    // Inside a group of ours that states formatting, from plain text with every word said.
    const std::string full = "{\\plain\\ltrch\\lang1033\\f0\\fs24\\kerning0\\accnone x}";
    using Place = UnsaidCase::Place;
    const std::vector<UnsaidCase> cases = {
        {"at the body's level", none, Place::kBody, "{\\lang1033\\f0\\fs24\\kerning0 x}"},
        {"right-to-left text says so", [](XForm& f, XParamBlock&) { f.txtLangVal = 1025; }, Place::kBody,
         "{\\rtlch\\lang1025\\f0\\fs24\\cchs178\\kerning0 x}"},
        {"an emphasis mark is said", [](XForm& f, XParamBlock&) { f.txtFill = 1; }, Place::kBody,
         "{\\lang1033\\f0\\fs24\\kerning0\\accdot x}"},
        {"a style that states emphasis marks", styleStating(kEmphasisBit), Place::kBody,
         "{\\lang1033\\f0\\fs24\\kerning0\\accnone x}"},
        {"a style that states a language", styleStating(kLanguageBit), Place::kBody,
         "{\\ltrch\\lang1033\\f0\\fs24\\kerning0 x}"},
        {"in a footnote, inside its reference's group", none, Place::kFootnote, full},
        {"in a field, inside the group of the run that starts it", none, Place::kField, full},
    };
    for (const UnsaidCase& c : cases) {
        CaptureFixture fresh;
        initXForm(&form);
        form.txtSize = 120;
        c.setUp(form, fresh.block);
        CaptureEmitter& out = *fresh.emitter;
        const XForm textForm = form;
        const auto textRun = [&] {
            out.beginCharacterRun(textForm, 0);
            const std::u16string x = u"x";
            out.writeText(x.data(), 1, 1280);
            out.endCharacterRun(fields);
            out.flush();
        };
        XForm plainForm{};
        initXForm(&plainForm);
        fields = RTFFieldState{};
        std::string written;
        if (c.place == Place::kBody) {
            textRun();
            written = out.take();
        } else if (c.place == Place::kFootnote) {
            fresh.placer.footnote = [&] {
                out.take();
                textRun();
                written = out.take();
            };
            out.beginCharacterRun(plainForm, 0);
            out.writeControlCode(storycode::kFootnoteReference, plainForm, rule, fields);
            out.endCharacterRun(fields);
        } else {
            out.beginCharacterRun(plainForm, 0);
            out.writeControlCode(storycode::kFieldStart, plainForm, rule, fields);
            out.endCharacterRun(fields);
            out.take();
            textRun();
            written = out.take();
        }
        EXPECT_EQ(written, c.expected) << c.what;
    }
}

struct ParagraphDefaultsCase {
    const char* what;
    std::function<void(XRule&, XParamBlock&)> setUp;
    std::string expected;  // the words after "\\pard"
};

// After "\pard" a reader has a left-to-right, left-aligned paragraph of single lines without space
// before or after: a paragraph of those values leaves the words out, unless a style states one of those
// fields (the reader would give the paragraph the style's value) or the paragraph is stated again
// without "\pard".
TEST_F(RTFBodyCodesTest, AParagraphLeavesOutTheWordsAReaderHasAfterPard) {
    const auto none = [](XRule&, XParamBlock&) {};
    const auto styleStating = [](int bit) {
        return [bit](XRule&, XParamBlock& b) {
            XStyle* style = newXStyle();
            style->styleBase = -1;
            setMaskBit(style->styleRule.changeBits, bit);
            addStyle(style, &b);
        };
    };
    constexpr int kAlignmentBit = 3;
    constexpr int kSpaceAfterBit = 14;
    const std::string full = "\\widctlpar\\ltrpar\\ql\\sb0\\sa0\\sl240\\slmult1 ";
    const std::vector<ParagraphDefaultsCase> cases = {
        {"every field at the reader's default", none, "\\widctlpar "},
        {"right to left, centred", [](XRule& r, XParamBlock&) { r.direction = 1; r.justification = 1; },
         "\\widctlpar\\rtlpar\\qc "},
        {"space before, automatic space after, a line and a half",
         [](XRule& r, XParamBlock&) {
             r.spaceBefore = 120;
             r.spaceBeforeUnit = 0;
             r.spaceAfterUnit = kAutomaticSpacingUnit;
             r.leading = 360;
         },
         "\\widctlpar\\sb120\\sa0\\saauto1\\sl360\\slmult1 "},
        {"exactly one line's height in twips", [](XRule& r, XParamBlock&) { r.leadingUnit = 1; },
         "\\widctlpar\\sl-240\\slmult0 "},
        {"a style that states the alignment", styleStating(kAlignmentBit), full},
        {"a style that states the space after", styleStating(kSpaceAfterBit), full},
    };
    for (const ParagraphDefaultsCase& c : cases) {
        CaptureFixture fresh;
        XRule paragraph{};
        initXRule(&paragraph);
        paragraph.widowControl = 1;
        paragraph.leading = 240;
        paragraph.leadingUnit = -1;
        c.setUp(paragraph, fresh.block);
        fresh.emitter->writeParagraphProps(paragraph, 0);
        EXPECT_EQ(fresh.emitter->take(), "\\pard" + c.expected) << c.what;
    }
    // Stated again after a table placed in the paragraph, with no "\pard" before: every word.
    XRule paragraph{};
    initXRule(&paragraph);
    paragraph.widowControl = 1;
    paragraph.leading = 240;
    paragraph.leadingUnit = -1;
    emitter->writeParagraphProps(paragraph, 1);
    EXPECT_EQ(emitter->take(), full);
}

struct MarkCase {
    const char* what;
    std::function<void(XForm& text, XForm& mark)> setUp;
    bool shares;
};

// A paragraph mark shows its font and size, never its language nor its bold or italic face: a mark that
// differs from the text before it only in those ends the paragraph in the text's group.
TEST_F(RTFBodyCodesTest, AParagraphMarkGoesOnInTheTextsGroupWhereItShowsNothingElse) {
    const std::vector<MarkCase> cases = {
        {"the same formatting", [](XForm&, XForm&) {}, true},
        {"Russian italic text, an English plain mark",
         [](XForm& text, XForm&) {
             text.txtLangVal = 1049;
             text.txtFace = kFaceItalic;
         },
         true},
        {"Chinese bold text (its language by its hint), an English mark",
         [](XForm& text, XForm&) {
             text.txtLangEa = 2052;
             text.txtHint = 4;
             text.txtFace = kFaceBold;
         },
         true},
        {"a mark of another size", [](XForm&, XForm& mark) { mark.txtSize = 200; }, false},
        {"a hidden mark", [](XForm&, XForm& mark) { mark.txtFace = kFaceHidden; }, false},
        {"an underlined mark", [](XForm&, XForm& mark) { mark.txtFace = kFaceUnderline; }, false},
    };
    for (const MarkCase& c : cases) {
        XForm text{};
        XForm mark{};
        initXForm(&text);
        initXForm(&mark);
        text.txtSize = mark.txtSize = 120;
        c.setUp(text, mark);
        emitter->beginCharacterRun(text, 0);
        const std::u16string word = u"w";
        emitter->writeText(word.data(), 1, 1280);
        emitter->endCharacterRun(fields);
        const std::string textGroup = emitter->take();
        emitter->beginCharacterRun(mark, 0);
        emitter->writeControlCode(storycode::kParagraphEnd, mark, rule, fields);
        emitter->endCharacterRun(fields);
        emitter->writeParagraphProps(rule, 0);
        const std::string rest = emitter->take();
        if (c.shares) {
            EXPECT_EQ(rest.rfind("\r\n\\par }\\pard", 0), 0u) << c.what << ": " << textGroup << rest;
        } else {
            EXPECT_EQ(rest.rfind("}{", 0), 0u) << c.what << ": " << textGroup << rest;
            EXPECT_NE(rest.find(" \r\n\\par }\\pard"), std::string::npos) << c.what << ": " << rest;
        }
    }
    // A mark after a run that is not text (a tab) has its own group: the tab's group is closed.
    form.txtSize = 120;
    emitter->beginCharacterRun(form, 0);
    emitter->writeControlCode(storycode::kTab, form, rule, fields);
    emitter->endCharacterRun(fields);
    emitter->beginCharacterRun(form, 0);
    emitter->writeControlCode(storycode::kParagraphEnd, form, rule, fields);
    emitter->endCharacterRun(fields);
    emitter->flush();
    const std::string opening = "{\\lang1033\\f0\\fs24\\kerning0 ";
    EXPECT_EQ(emitter->take(), opening + "\\tab }" + opening + "\r\n\\par }");
}

}  // namespace
}  // namespace rtftest
