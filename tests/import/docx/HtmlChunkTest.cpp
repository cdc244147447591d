// An embedded HTML document is read under the guards of every XML read: a tag with more attributes than an
// XML tag may have is refused the same way, valueless ones counted; and its text is read in the charset it
// is handed, else the one it declares for itself, else UTF-8.
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "foundation/encoding/Utf8Codec.h"
#include "import/docx/HtmlChunk.h"
#include "package/xml/XmlReadLimits.h"
#include "package/xml/XmlReadRefusal.h"
#include "tests/support/XmlTextBytes.h"

namespace {

HtmlChunkText chunkText(const std::string& html, const std::string& charset = "") {
    return htmlChunkText(std::span(reinterpret_cast<const std::uint8_t*>(html.data()), html.size()), charset);
}

// "<p a0 a1 ...>", its attributes written without values, the tag on the given line.
std::string valuelessAttributes(int count, int line) {
    std::string html = "<html><body>" + std::string(static_cast<std::size_t>(line - 1), '\n') + "<p";
    for (int index = 0; index < count; ++index) html += " a" + std::to_string(index);
    return html + ">Text</p></body></html>";
}

TEST(HtmlChunk, ATagOfTooManyValuelessAttributesIsRefusedAsAnXmlTagIs) {
    const HtmlChunkText most = chunkText(valuelessAttributes(kMostXmlAttributes, 1));
    EXPECT_FALSE(most.refusal.refused());
    EXPECT_EQ(most.paragraphs, std::vector<std::string>{"Text"});

    const HtmlChunkText tooMany = chunkText(valuelessAttributes(kMostXmlAttributes + 1, 3));
    EXPECT_TRUE(tooMany.paragraphs.empty());
    EXPECT_EQ(tooMany.refusal.kind, XmlReadRefusal::Kind::hasTooManyAttributes);
    EXPECT_EQ(tooMany.refusal.line, 3);
    const XmlReadRefusal xmlTag{XmlReadRefusal::Kind::hasTooManyAttributes, "", 3};
    EXPECT_EQ(utf16ToUtf8String(xmlRefusalReason(tooMany.refusal)), utf16ToUtf8String(xmlRefusalReason(xmlTag)));
}

TEST(HtmlChunk, TheTextIsReadInTheGivenCharsetElseTheDeclaredOneElseUtf8) {
    const std::string declaredLatin2 = "<html><head><meta charset=\"ISO-8859-2\"></head><body><p>\xB1</p></body></html>";
    const struct {
        const char* name;
        std::string html;
        std::string charset;
        std::string paragraph;
    } cases[] = {
        {"the declared charset", declaredLatin2, "", "\xC4\x85"},
        {"the given charset over the declared one", declaredLatin2, "ISO-8859-1", "\xC2\xB1"},
        {"declared in the http-equiv form after 1024 bytes",
         "<html><head><!--" + std::string(1100, ' ') +
             "--><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\"></head>"
             "<body><p>\xC6</p></body></html>",
         "", "\xD0\x96"},
        {"a declaration in a comment is none", "<!-- <meta charset=ISO-8859-2> --><p>\xC3\xA9</p>", "", "\xC3\xA9"},
        {"UTF-16 by its byte order mark, whatever it declares",
         "\xFF\xFE" + testsupport::utf16Bytes("<meta charset=\"ISO-8859-2\"><p>\xD0\x96</p>", true), "", "\xD0\x96"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const HtmlChunkText text = chunkText(c.html, c.charset);
        EXPECT_FALSE(text.refusal.refused());
        EXPECT_EQ(text.paragraphs, std::vector<std::string>{c.paragraph});
    }
}

// A charset in which the markup is not in the bytes as they were counted is refused, naming it.
TEST(HtmlChunk, AForeignCharsetIsRefused) {
    const HtmlChunkText text = chunkText("<p>+ADw-p a b+AD4-</p>", "UTF-7");
    EXPECT_TRUE(text.paragraphs.empty());
    EXPECT_EQ(text.refusal.kind, XmlReadRefusal::Kind::hasForeignEncoding);
    EXPECT_EQ(text.refusal.name, "UTF-7");
}

}  // namespace
