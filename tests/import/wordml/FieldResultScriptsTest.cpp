// A link's or simple field's text in a script with a code page of its own, through both Word importers
// into the storage: the instruction and the whole result stay one field run, however the result's script
// differs from the instruction's. Stored as several runs, the later ones were read back as fields whose
// text was an instruction, and every output lost the words.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "foundation/language/CLanguage.h"
#include "model/story/StoryKinds.h"
#include "platform/files/Folders.h"
#include "tests/import/wordml/WordMLImportSupport.h"
#include "tests/support/LanguageTablesLoaded.h"

namespace wordmltest {
namespace {

// How a field wraps its first run, in one of the two vocabularies.
struct FieldResultWrapper {
    const char* name;
    bool docx;
    std::string open;
    std::string close;
    std::u16string instruction;  // as the field run stores it, before its '{'
};

struct FieldResultScript {
    const char* name;
    std::string utf8;
    std::u16string units;
};

class FieldResultScriptsTest : public WordMLImportTest {
protected:
    // The script of each unit is looked up in the program's language tables.
    testsupport::LanguageTablesLoaded languageTables;

    // Imports one paragraph: "a " and the wrapped run of text.
    std::int16_t importField(const FieldResultWrapper& wrapper, const std::string& text) {
        const std::string content =
            "<w:p><w:r><w:t xml:space=\"preserve\">a </w:t></w:r>" + wrapper.open + "<w:r><w:t>" + text +
            "</w:t></w:r>" + wrapper.close + "</w:p>";
        if (!wrapper.docx) return import(wordDocument(content));
        return importPackage({
            {"word/document.xml", "<w:document" + kWordNamespaces + "><w:body>" + content + "</w:body></w:document>"},
            {"word/_rels/document.xml.rels",
             "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
             "<Relationship Id=\"rId5\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
             "hyperlink\" Target=\"http://example.com/\" TargetMode=\"External\"/></Relationships>"},
        });
    }
};

TEST_F(FieldResultScriptsTest, TheWholeResultStaysInTheFieldRunInEveryScript) {
    const FieldResultWrapper wrappers[] = {
        {"a .docx link by relationship", true, "<w:hyperlink r:id=\"rId5\">", "</w:hyperlink>",
         u"HYPERLINK \"http://example.com/\""},
        {"a .docx link by anchor alone", true, "<w:hyperlink w:anchor=\"top\">", "</w:hyperlink>",
         u"HYPERLINK \\l \"top\""},
        {"a .docx simple field", true, "<w:fldSimple w:instr=\" REF top \">", "</w:fldSimple>", u" REF top "},
        {"a Word 2003 link", false, "<w:hlink w:dest=\"http://example.com/\">", "</w:hlink>",
         u"HYPERLINK \"http://example.com/\""},
        {"a Word 2003 simple field", false, "<w:fldSimple w:instr=\" REF top \">", "</w:fldSimple>", u" REF top "},
    };
    const FieldResultScript scripts[] = {
        {"Cyrillic", "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0 \xD0\xB3\xD0\xBE\xD1\x80\xD0\xBE\xD0\xB4",
         u"\u041C\u043E\u0441\u043A\u0432\u0430 \u0433\u043E\u0440\u043E\u0434"},
        {"Arabic", "\xD8\xA7\xD9\x84\xD9\x82\xD8\xA7\xD9\x87\xD8\xB1\xD8\xA9",
         u"\u0627\u0644\u0642\u0627\u0647\u0631\u0629"},
        {"Japanese", "\xE3\x81\xA8\xE3\x81\x86\xE6\x9D\xB1\xE4\xBA\xAC", u"\u3068\u3046\u6771\u4EAC"},
        {"Latin Extended", "\xC4\x80" "da\xC5\xBEi \xC5\x91", u"\u0100da\u017Ei \u0151"},
        {"Latin, then Cyrillic", "x \xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0",
         u"x \u041C\u043E\u0441\u043A\u0432\u0430"},
    };
    for (const FieldResultWrapper& wrapper : wrappers) {
        for (const FieldResultScript& script : scripts) {
            SCOPED_TRACE(std::string(wrapper.name) + ", " + script.name);
            ASSERT_EQ(importField(wrapper, script.utf8), 0);
            const std::u16string fieldText = wrapper.instruction + u"{" + script.units;
            EXPECT_EQ(mainText(), u"a " + fieldText + u"\r");
            // The field's run starts after "a ", and no other run starts before the paragraph's end.
            constexpr std::int32_t fieldStart = 2;
            const auto fieldEnd = static_cast<std::int32_t>(fieldStart + fieldText.size());
            const auto main = story();
            bool fieldRunFound = false;
            for (std::int32_t i = 0; i < main->formCount; ++i) {
                const XForm& run = main->forms[i];
                if (run.position == fieldStart) {
                    fieldRunFound = true;
                    EXPECT_EQ(run.txtData, storycode::kFieldStart);
                }
                EXPECT_FALSE(run.position > fieldStart && run.position < fieldEnd)
                    << "a run starts at " << run.position << ", inside the field's text";
            }
            EXPECT_TRUE(fieldRunFound);
        }
    }
}

}  // namespace
}  // namespace wordmltest
