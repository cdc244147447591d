// The attribute counter against the parser library on the same bytes: on every text the library reads
// whole, the counter admits it at the most attributes the library finds on one tag and at the number of
// defaults it declares, and refuses it, for that count, at one less. So the quick count is the library's,
// wherever the quick walk steps over what the library steps over.
#include <gtest/gtest.h>

#include <string>

#include "package/xml/XmlAttributeCounter.h"
#include "package/xml/XmlReadLimits.h"
#include "tests/support/XmlParserCounts.h"
#include "tests/support/XmlTextBytes.h"

namespace {

using Excess = XmlAttributeCounter::Excess;

struct Verdict {
    bool admitted;
    Excess excess;
};

Verdict countWith(const std::string& text, std::int32_t mostAttributes, std::int32_t mostDefaults) {
    XmlAttributeCounter counter(text.data(), text.size(), mostAttributes, mostDefaults);
    const bool admitted = counter.admitUpTo(text.size());
    return {admitted, counter.refusedFor()};
}

void expectTheParsersCounts(const std::string& text) {
    const testsupport::XmlParserCounts parser = testsupport::countWithParser(text);
    ASSERT_TRUE(parser.wellFormed);
    ASSERT_FALSE(parser.usesEntity);
    const int attributes = parser.mostAttributes;
    const int defaults = parser.defaults;
    EXPECT_TRUE(countWith(text, attributes, defaults).admitted);
    if (attributes > 0) {
        const Verdict fewer = countWith(text, attributes - 1, defaults);
        EXPECT_FALSE(fewer.admitted);
        EXPECT_EQ(fewer.excess, Excess::attributes);
    }
    if (defaults > 0) {
        const Verdict fewer = countWith(text, attributes, defaults - 1);
        EXPECT_FALSE(fewer.admitted);
        EXPECT_EQ(fewer.excess, Excess::defaults);
    }
}

TEST(XmlAttributeCounter, CountsWhatTheParserFinds) {
    const std::string equals(50, '=');
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"attributes and namespace declarations", "<r xmlns='u' xmlns:p='v' a='1' p:b=\"2\"><e c = '3'/></r>"},
        // Written, though the parser's namespace reading refuses or passes over each of them.
        {"namespace declarations the parser leaves out",
         "<r xmlns='u' xmlns:p='' xmlns:xml='http://www.w3.org/XML/1998/namespace' xmlns:xmlns='v' "
         "xmlns:q='http://www.w3.org/2000/xmlns/'/>"},
        {"'=', quotes and '>' in values", "<r a=\"" + equals + "'>\" b='\"" + equals + "' c='>'/>"},
        {"'=' in a comment, an instruction and CDATA",
         "<?pi a=b c=d?><!-- a=b --><r a='1'><![CDATA[<e a=b c=d e=f>]]><?x y=z?><!--<e a='1' b='2'>--></r>"},
        {"a document type with '=' and ']' in literals and comments",
         "<!DOCTYPE r SYSTEM \"a=b]\" [<!NOTATION n SYSTEM \"<e a='1' b='2'>]\"><!-- ] = --><?pi ]=?>]><r a='1'/>"},
        {"defaults, enumerations and a '>' in a default",
         "<!DOCTYPE r [<!ATTLIST r a CDATA '>' b (x|y) 'x' c NOTATION (n) #IMPLIED d CDATA #FIXED \"=\">"
         "<!ATTLIST e f CDATA #REQUIRED g ID #IMPLIED><!NOTATION n SYSTEM 'n'>]><r b='y'><e f='1'/></r>"},
        {"defaults for an element never used", "<!DOCTYPE r [<!ATTLIST s a CDATA 'v' b CDATA 'w'>]><r x='1'/>"},
        {"lines of CR LF", "<r\r\n a='1'\r\n b='2'\r\n/>"},
        {"UTF-16 LE", "\xFF\xFE" + testsupport::utf16Bytes("<r a='\xD0\x96' b='=' c='3'/>", true)},
        {"UTF-16 BE without a mark", testsupport::utf16Bytes("<!DOCTYPE r [<!ATTLIST r d CDATA 'v'>]><r a='1'/>", false)},
        {"ISO-8859-1 with bytes past ASCII", "<?xml version='1.0' encoding='ISO-8859-1'?><r a='\xE9=' \xE9='\xFF'/>"},
        {"UTF-8 with its mark", "\xEF\xBB\xBF<r \xD0\x96='1' b='2'/>"},
        // The parser reads a NUL character as the end of its input.
        {"a NUL byte after the root", std::string("<r a='1'/>\0<e a='1' b='2' c='3'/>", 33)},
        {"a NUL unit in UTF-16", "\xFF\xFE" + testsupport::utf16Bytes("<r a='1'/>", true) + std::string(2, '\0') +
                                     testsupport::utf16Bytes("<e a='1' b='2'/>", true)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectTheParsersCounts(c.text);
    }
}

// A text the parser decodes otherwise is refused whole, whatever its counts.
TEST(XmlAttributeCounter, RefusesAForeignEncodingBeforeCounting) {
    const std::string text = "<?xml version='1.0' encoding='UTF-7'?><r a='1'/>";
    XmlAttributeCounter counter(text.data(), text.size(), kMostXmlAttributes, kMostXmlAttributeDefaults);
    EXPECT_FALSE(counter.admitUpTo(0));
    EXPECT_EQ(counter.refusedFor(), Excess::foreignEncoding);
    EXPECT_EQ(counter.foreignEncoding(), "UTF-7");
    EXPECT_EQ(counter.refusedLine(), 1);
}

}  // namespace
