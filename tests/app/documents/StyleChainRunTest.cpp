// Styles based on one another through the program: a chain as long as the importer follows converts
// without a word; a longer one keeps its nearest styles' formatting and the file converts with status 0
// and one warning naming the first such style, since the farthest styles' formatting is left out. A chain
// that comes back round is followed once round, and told once.
#include <string>

#include "import/wordml/styles/TStyleStack.h"
#include "tests/app/ProgramRunSupport.h"
#include "tests/app/documents/AuthoredDocuments.h"

namespace {

using apptest::RunResult;

// Styles S0 to S<length - 1>, each based on the one before (S0 on the last, when comingRound); two
// paragraphs in the last, one in the first.
bool writeStyleChain(const std::string& path, int length, bool comingRound = false) {
    using apptest::authored::paragraph;
    std::string styles;
    for (int i = 0; i < length; ++i) {
        styles += "<w:style w:type=\"paragraph\" w:styleId=\"S" + std::to_string(i) + "\"><w:name w:val=\"Chain " +
                  std::to_string(i) + "\"/>" +
                  (i > 0 || comingRound ? "<w:basedOn w:val=\"S" + std::to_string(i > 0 ? i - 1 : length - 1) + "\"/>" : "") +
                  "</w:style>";
    }
    const std::string last = "<w:pPr><w:pStyle w:val=\"S" + std::to_string(length - 1) + "\"/></w:pPr>";
    const std::string body = "<w:p>" + last + "<w:r><w:t>Deep</w:t></w:r></w:p><w:p>" + last +
                             "<w:r><w:t>Deeper</w:t></w:r></w:p><w:p><w:pPr><w:pStyle w:val=\"S0\"/></w:pPr>"
                             "<w:r><w:t>Root</w:t></w:r></w:p>";
    return apptest::authored::writeDocx(path, body, apptest::authored::relationship("rIdS", "styles", "styles.xml"),
                                        {{"word/styles.xml", apptest::authored::part("styles", styles)}});
}

class StyleChainRunTest : public apptest::ProgramRunTest {};

TEST_F(StyleChainRunTest, AChainLongerThanFollowedIsToldOnce) {
    const int followed = TStyleStack::kCapacity;
    ASSERT_TRUE(writeStyleChain(temporary.file("followed.docx"), followed));
    ASSERT_TRUE(writeStyleChain(temporary.file("longer.docx"), followed + 5));
    const RunResult result = run({"followed.docx", "longer.docx"});
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.errors.find("'followed.docx' was converted, but"), std::string::npos) << result.errors;
    const std::string told = "The file 'longer.docx' was converted, but the style \"Chain " + std::to_string(followed + 4) +
                             "\" is based on a chain of more than " + std::to_string(followed) +
                             " styles; the formatting of the styles past the " + std::to_string(followed) +
                             "th, counted from it, was left out.";
    const std::size_t at = result.errors.find(told);
    ASSERT_NE(at, std::string::npos) << result.errors;
    EXPECT_EQ(result.errors.find("the style \"", at + told.size()), std::string::npos) << "told once: " << result.errors;
}

TEST_F(StyleChainRunTest, AChainComingBackRoundIsFollowedOnceAndToldOnce) {
    ASSERT_TRUE(writeStyleChain(temporary.file("round.docx"), 3, true));
    const RunResult result = run({"--to", "text", "round.docx"});
    ASSERT_EQ(result.status, 0) << result.errors;
    const std::string told = "The file 'round.docx' was converted, but the style \"Chain 2\" is based on a chain of "
                             "styles that comes back round to a style it holds after 3 styles; each of them was laid on "
                             "once, the farthest first.";
    const std::size_t at = result.errors.find(told);
    ASSERT_NE(at, std::string::npos) << result.errors;
    EXPECT_EQ(result.errors.find("the style \"", at + told.size()), std::string::npos) << "told once: " << result.errors;
    const std::string text = testsupport::readBytes(temporary.file("round.txt"));
    for (const char* paragraph : {"Deep", "Deeper", "Root"}) EXPECT_NE(text.find(paragraph), std::string::npos) << text;
}

}  // namespace
