// Colours as both Word importers read them from a run: hexadecimal digits of either case, as documents
// from different programs write them, give the same colour for the text, its shading and its border.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "model/records/character/XForm.h"
#include "model/story/StoryKinds.h"
#include "tests/import/wordml/WordMLImportSupport.h"

namespace wordmltest {
namespace {

constexpr const char* kDocxNamespace = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

// Stored channels are 16 bits wide, and a byte is widened by repeating it: 0x4F * 257 = 0x4F4F
// (20303), and 0xFF gives the full 65535.
bool same(const RGBColor& color, int red, int green, int blue) {
    return color.red == red * 257 && color.green == green * 257 && color.blue == blue * 257;
}

class ColourTextImportTest : public WordMLImportTest {
protected:
    // A function that returns a value cannot use ASSERT, so a missing story is recorded as a
    // failure and a blank record returned. A story without runs gives the same blank record and is
    // left to the caller's colour checks.
    XForm firstRun() {
        const auto loaded = story(storykind::kMain);
        EXPECT_NE(loaded, nullptr);
        if (loaded == nullptr || loaded->formCount == 0) return XForm{};
        return loaded->forms[0];
    }
};

TEST_F(ColourTextImportTest, EitherCaseGivesTheSameColourInBothFormats) {
    // Text, fill and border each have a colour of their own, so a value stored in the wrong field
    // cannot pass.
    const struct {
        const char* title;
        const char* text;
        const char* fill;
        const char* border;
    } spellings[] = {
        {"lower case", "4f81bd", "c0504d", "9bbb59"},
        {"upper case", "4F81BD", "C0504D", "9BBB59"},
        {"mixed case", "4f81BD", "C0504d", "9bBB59"},
    };
    for (const auto& spelling : spellings) {
        // Both formats get this same paragraph, and only the document around it differs. The
        // shading's own colour stays "auto", since the fill is the part under test.
        const std::string run = std::string("<w:p><w:r><w:rPr><w:color w:val=\"") + spelling.text +
                                "\"/><w:bdr w:val=\"single\" w:sz=\"4\" w:color=\"" + spelling.border +
                                "\"/><w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"" + spelling.fill +
                                "\"/></w:rPr><w:t>x</w:t></w:r></w:p>";
        const std::map<std::string, std::string> docx = {
            {"word/document.xml",
             std::string("<w:document xmlns:w=\"") + kDocxNamespace + "\"><w:body>" + run + "</w:body></w:document>"},
        };
        for (const bool package : {false, true}) {
            SCOPED_TRACE(std::string(spelling.title) + (package ? ", .docx" : ", Word 2003"));
            ASSERT_EQ(package ? importPackage(docx) : import(wordDocument(run)), 0);
            const XForm form = firstRun();
            // The expected numbers are the same for every spelling, which is what makes the case
            // of the digits irrelevant.
            EXPECT_TRUE(same(form.txtFore, 0x4F, 0x81, 0xBD));
            EXPECT_TRUE(same(form.shading.patternFill, 0xC0, 0x50, 0x4D));
            EXPECT_TRUE(same(form.border.borderTint, 0x9B, 0xBB, 0x59));
        }
    }
}

}  // namespace
}  // namespace wordmltest
