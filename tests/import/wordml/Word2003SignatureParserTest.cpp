// The quick Word 2003 signature against the parser library on the same bytes: wherever the library finds
// a root in a text the quick readers read as it starts, the signature takes the text exactly when that root
// is Word 2003's, whatever stands before the root and however the root's start tag is written.
#include <gtest/gtest.h>

#include <string>

#include "import/wordml/Word2003Signature.h"
#include "package/xml/XmlMarkupEncoding.h"
#include "tests/import/WordNamespaces.h"
#include "tests/support/EncodedText.h"
#include "tests/support/Word2003RootByParser.h"
#include "tests/support/XmlTextBytes.h"

namespace {

using importtest::kWord2003Namespace;

std::string root(const std::string& name, const std::string& attributes) {
    return "<" + name + " " + attributes + "><w:body/></" + name + ">";
}

TEST(Word2003SignatureParser, TakesATextExactlyWhenTheParserFindsAWord2003Root) {
    const std::string binding = "xmlns:w=\"" + kWord2003Namespace + "\"";
    const std::string word = root("w:wordDocument", binding);
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"Word's root", word},
        {"after a declaration, an instruction, a comment and a document type",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<?mso-application progid=\"Word.Document\"?>"
         "<!-- <w:wordDocument> --><!DOCTYPE w [<!ATTLIST w a CDATA '>'><!-- ] > -->]>" + word},
        {"the binding after other attributes with '>' and '/' in values",
         root("w:wordDocument", "a='>' b=\"/>\" " + binding)},
        {"bound to another namespace", root("w:wordDocument", "xmlns:w=\"urn:other\"")},
        {"another prefix bound to Word's namespace", root("x:wordDocument", "xmlns:x=\"" + kWord2003Namespace + "\"")},
        {"Word's namespace as the default", root("wordDocument", "xmlns=\"" + kWord2003Namespace + "\"")},
        {"another root under Word's instruction", "<?mso-application progid=\"Word.Document\"?><html/>"},
        {"a name in another case", root("w:WordDocument", binding)},
        {"a root without a namespace", "<wordDocument/>"},
        {"an empty root element", "<w:wordDocument " + binding + "/>"},
        {"UTF-16 LE with its mark", "\xFF\xFE" + testsupport::utf16Bytes(word, true)},
        {"UTF-16 BE without a mark", testsupport::utf16Bytes("<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + word, false)},
        {"ISO-8859-1 with bytes past ASCII before the root",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><!-- \xE9\xFF --><?pi \xE9?>" + word},
        {"line ends and blanks in the tag", "<w:wordDocument\r\n\t" + binding + "\r\n/>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(foreignMarkupEncodingOf(c.text).empty());
        const std::optional<bool> parser = testsupport::parserFindsWord2003Root(c.text);
        ASSERT_TRUE(parser.has_value());
        EXPECT_EQ(checkWord2003Start(c.text), *parser);
    }
}

// A text in an encoding the program does not read is looked at as the parser decodes it: Word 2003's root
// is taken (for the conversion to fail naming the encoding), any other is not, as the library alone finds.
TEST(Word2003SignatureParser, TakesAWord2003TextInAForeignEncodingAsTheParserDecodesIt) {
    const std::string word = root("w:wordDocument", "xmlns:w=\"" + kWord2003Namespace + "\"");
    const std::string other = root("w:document", "xmlns:w=\"urn:other\"");
    const struct {
        const char* encoding;
        const std::string& text;
        bool taken;
    } cases[] = {
        {"UTF-7", word, true},      {"IBM037", word, true},   {"UTF-16LE", word, true},
        {"UTF-32LE", word, true},   {"UTF-16BE", word, true}, {"IBM037", other, false},
        {"UTF-16LE", other, false}, {"UTF-7", other, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.encoding) + (c.taken ? ", Word's root" : ", another root"));
        // The UTF-7 of markup characters, which the converter may leave as they are, written in base 64.
        const std::string text = std::string(c.encoding) == "UTF-7"
                                     ? "<?xml version=\"1.0\" encoding=\"UTF-7\"?>+ADw-" + c.text.substr(1)
                                     : testsupport::declaredThenEncoded(c.encoding, c.text);
        ASSERT_FALSE(foreignMarkupEncodingOf(text).empty());
        const std::optional<bool> parser = testsupport::bareParserFindsWord2003Root(text);
        ASSERT_TRUE(parser.has_value());
        EXPECT_EQ(*parser, c.taken);
        EXPECT_EQ(checkWord2003Start(text), c.taken);
    }
    // UTF-16 named over ASCII bytes is a fault the parser stops at before any root: nothing is taken.
    const std::string utf16Named = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + testsupport::utf16Bytes(word, true);
    EXPECT_FALSE(testsupport::bareParserFindsWord2003Root(utf16Named).has_value());
    EXPECT_FALSE(checkWord2003Start(utf16Named));
}

}  // namespace
