// The charset an HTML text declares in a meta element is the one libxml2's HTML parser switches to itself
// when handed none, found where the parser finds markup (not in a comment, a script or a style, nor in a
// meta element's later attributes of the same name); and the charset a text is read in takes the one it is
// handed first, then a UTF-16 byte order mark, then the declared one, then UTF-8.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "package/xml/HtmlCharset.h"
#include "tests/support/HtmlParserCounts.h"
#include "tests/support/XmlTextBytes.h"

namespace {

TEST(HtmlCharset, TheMetaCharsetIsTheOneTheParserSwitchesTo) {
    const struct {
        const char* name;
        std::string text;
        std::optional<std::string> declared;
    } cases[] = {
        {"a charset attribute", "<html><head><meta charset=\"ISO-8859-2\"></head><body>x</body></html>", "ISO-8859-2"},
        {"unquoted, in any case, spaces before it", "<META CHARSET=\" \twindows-1250\">", "windows-1250"},
        {"http-equiv and content", "<meta http-equiv=\"content-type\" content=\"text/html; charset=koi8-r\">", "koi8-r"},
        {"content first, then http-equiv", "<meta content='text/html;charset=ISO-8859-5' http-equiv='Content-Type'>",
         "ISO-8859-5"},
        {"a blank after charset: the value's first '='", "<meta http-equiv=Content-Type content=\"a=b; charset =x\">",
         "b; charset =x"},
        {"the whole rest of the value", "<meta charset=\"utf-8; x\">", "utf-8; x"},
        {"charset wins over content in one element",
         "<meta http-equiv=Content-Type content=\"text/html; charset=koi8-r\" charset=ISO-8859-7>", "ISO-8859-7"},
        {"the first of a name only", "<meta http-equiv=refresh http-equiv=Content-Type content=\"charset=koi8-r\">"
                                     "<meta charset=ISO-8859-3>",
         "ISO-8859-3"},
        {"the first declaring element", "<meta name=x><meta charset=ISO-8859-4><meta charset=ISO-8859-9>", "ISO-8859-4"},
        {"an empty charset still ends the search", "<meta charset=\"\"><meta charset=ISO-8859-4>", ""},
        {"not in a comment, script or style", "<!-- <meta charset=a> --><script><meta charset=b></script>"
                                              "<style><meta charset=c></style><meta charset=ISO-8859-6>",
         "ISO-8859-6"},
        {"no http-equiv: no charset", "<meta content=\"text/html; charset=koi8-r\"><p>x</p>", std::nullopt},
        {"text that merely says charset=", "<p>charset=koi8-r</p>", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(htmlMetaCharsetOf(c.text), c.declared);
        EXPECT_EQ(testsupport::htmlCharsetSwitchedTo(c.text), c.declared);
    }
}

TEST(HtmlCharset, TheCharsetToReadInTakesTheGivenOneThenUtf16ThenTheDeclaredOneThenUtf8) {
    const std::string declaring = "<meta charset=windows-1251><p>x</p>";
    EXPECT_EQ(htmlCharsetToRead(declaring, "ISO-8859-1"), "ISO-8859-1");
    EXPECT_EQ(htmlCharsetToRead(declaring, ""), "windows-1251");
    EXPECT_EQ(htmlCharsetToRead("\xEF\xBB\xBF" + declaring, ""), "windows-1251");
    EXPECT_EQ(htmlCharsetToRead("\xFF\xFE" + testsupport::utf16Bytes(declaring, true), ""), "");
    EXPECT_EQ(htmlCharsetToRead(testsupport::utf16Bytes(declaring, false), ""), "");
    EXPECT_EQ(htmlCharsetToRead("<meta charset=\"\"><p>x</p>", ""), "UTF-8");
    EXPECT_EQ(htmlCharsetToRead("<p>caf\xC3\xA9</p>", ""), "UTF-8");
}

}  // namespace
