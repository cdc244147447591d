// The attribute counter against the parser library on the same bytes: on every text the library reads
// whole, the counter admits it at the most attributes the library finds on one tag and at the number of
// defaults it declares, and refuses it, for that count, at one less. So the quick count is the library's,
// wherever the quick walk steps over what the library steps over. An HTML text is held against the HTML
// parser alike, read as the program reads one.
#include <gtest/gtest.h>

#include <string>

#include "package/xml/HtmlCharset.h"
#include "package/xml/XmlAttributeCounter.h"
#include "package/xml/XmlReadLimits.h"
#include "package/xml/XmlStreamedAttributeCounter.h"
#include "tests/support/HtmlParserCounts.h"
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

Verdict countHtmlWith(const std::string& text, const std::string& charset, std::int32_t mostAttributes) {
    XmlAttributeCounter counter(text.data(), text.size(), MarkupDialect::html, mostAttributes, 0, charset.c_str());
    const bool admitted = counter.admitUpTo(text.size());
    return {admitted, counter.refusedFor()};
}

// HTML's attributes need no value, nor quotes; script and style content, comments (which "--!>" ends too)
// and instructions (which '>' ends) hold none; a CDATA section or a declaration other than a document type
// is text, whose tags the parser reads.
TEST(XmlAttributeCounter, CountsWhatTheHtmlParserHands) {
    const std::string longName(130, 'n');
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"valueless attributes", "<p a1 a2 A3 checked>x</p>"},
        {"unquoted values, '/' and quotes in them", "<p a=b/ c=d\"e f = g h='>' i=\"'\">x</p>"},
        {"bogus text among the attributes", "<p \"x y=1 9z=2 -w .v _u :t <s>x</p>"},
        {"script and style content", "<style>p > a { b: \"<i c d e>\" }</style><script>if (a < b) w(\"<p c d e f>\")</script>"
                                     "<p a></p><SCRIPT>x</Script><p b c>"},
        {"script content closed by a start tag that closes it", "<script><noscript a b c></noscript>"},
        {"comments, instructions, CDATA and declarations", "<!-- <p a b c d> --!><p a><?php <p a b c d> ?>"
                                                           "<![CDATA[<p a b>]]><!ELEMENT <p c d e>>"},
        {"a comment never closed", "<p a b><!-- <p a b c d>"},
        {"a document type's literals", "<!DOCTYPE html PUBLIC \"a>b\" 'c>d'><p a b>"},
        {"no end tag right after a document type in the body", "<p>x</p><!DOCTYPE h></b <p a b c>"},
        {"a name past 100 characters goes on as another", "<p " + longName + " x>"},
        {"UTF-16 with its mark", "\xFF\xFE" + testsupport::utf16Bytes("<p a b=1 c='2'>\xD0\x96</p>", true)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string charset = htmlCharsetToRead(c.text, "");
        const int most = testsupport::mostHtmlAttributes(c.text, charset);
        ASSERT_GT(most, 0);
        EXPECT_TRUE(countHtmlWith(c.text, charset, most).admitted);
        const Verdict fewer = countHtmlWith(c.text, charset, most - 1);
        EXPECT_FALSE(fewer.admitted);
        EXPECT_EQ(fewer.excess, Excess::attributes);
    }
}

// Each instruction whose target starts past ASCII is read as one and as text (MarkupWalker.h), and the
// script element its text reading opens runs to the end: a text of two such has three readings at once,
// the last holding a tag of three attributes. A counter that follows fewer readings refuses the text
// where the one too many begins, though no tag it followed was crowded: it cannot tell what the reading it
// leaves would have counted.
TEST(XmlAttributeCounter, RefusesAnHtmlTextOfMoreReadingsThanItFollows) {
    const std::string text = "<?\xD0<script>\n<?\xD0<p a b c>";
    const struct {
        const char* name;
        std::int32_t mostAttributes;
        std::size_t mostReadings;
        Verdict verdict;
        std::int32_t line;
    } cases[] = {
        {"every reading followed", kMostXmlAttributes, 3, {true, Excess::none}, 0},
        {"every reading followed, the third one's tag crowded", 2, 3, {false, Excess::attributes}, 2},
        {"one reading too many", kMostXmlAttributes, 2, {false, Excess::attributes}, 2},
        {"as many as the counter follows by default", kMostXmlAttributes, kMostHtmlReadings, {true, Excess::none}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        XmlAttributeCounter counter(text.data(), text.size(), MarkupDialect::html, c.mostAttributes, 0, "", c.mostReadings);
        EXPECT_EQ(counter.admitUpTo(text.size()), c.verdict.admitted);
        EXPECT_EQ(counter.refusedFor(), c.verdict.excess);
        EXPECT_EQ(counter.refusedLine(), c.line);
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

// An HTML text handed over in a charset whose markup is not in its bytes (UTF-16 over bytes, UTF-7) is
// refused naming the charset; one that keeps ASCII is counted.
TEST(XmlAttributeCounter, RefusesAnHtmlTextHandedOverInAForeignCharset) {
    const std::string text = "<p a b>x</p>";
    const struct {
        const char* charset;
        Excess excess;
    } cases[] = {{"UTF-16LE", Excess::foreignEncoding}, {"UTF-7", Excess::foreignEncoding},
                 {"windows-1252", Excess::none}, {"UTF-8", Excess::none}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.charset);
        XmlAttributeCounter counter(text.data(), text.size(), MarkupDialect::html, kMostXmlAttributes,
                                    kMostXmlAttributeDefaults, c.charset);
        EXPECT_EQ(counter.admitUpTo(text.size()), c.excess == Excess::none);
        EXPECT_EQ(counter.refusedFor(), c.excess);
        EXPECT_EQ(counter.foreignEncoding(), c.excess == Excess::foreignEncoding ? c.charset : "");
    }
}

// A text read piece by piece is admitted or refused as the whole text is, for the same reason at the same
// line, wherever the pieces cut it: before its byte order mark is passed over, inside a comment,
// instruction or CDATA section that runs on past a piece, inside a tag.
TEST(XmlAttributeCounter, ATextInPiecesIsCountedAsTheWholeText) {
    const std::string fourAttributes = "\n<e a='1' b='2' c='3' d='4'/>";
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"UTF-16 LE with its mark, an instruction after a blank",
         "\xFF\xFE" + testsupport::utf16Bytes(" <?pi x?>" + fourAttributes, true)},
        {"UTF-16 BE with its mark, a comment after a blank",
         "\xFE\xFF" + testsupport::utf16Bytes(" <!-- c -->" + fourAttributes, false)},
        {"UTF-8 with its mark, a CDATA section under the root",
         "\xEF\xBB\xBF<r> <![CDATA[x]]>" + fourAttributes + "</r>"},
        {"UTF-8 with its mark, admitted", "\xEF\xBB\xBF <?pi x?><r a='1'><!-- c --></r>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        XmlAttributeCounter whole(c.text.data(), c.text.size(), 3, 2);
        const bool admitted = whole.admitUpTo(c.text.size());
        for (std::size_t piece = 1; piece <= 24; ++piece) {
            SCOPED_TRACE("pieces of " + std::to_string(piece) + " bytes");
            XmlStreamedAttributeCounter streamed(3, 2);
            bool streamedAdmitted = true;
            for (std::size_t at = 0; streamedAdmitted && at < c.text.size(); at += piece)
                streamedAdmitted = streamed.admitPiece(std::string_view(c.text).substr(at, piece), at + piece >= c.text.size());
            EXPECT_EQ(streamedAdmitted, admitted);
            EXPECT_EQ(streamed.refusedFor(), whole.refusedFor());
            EXPECT_EQ(streamed.refusedLine(), whole.refusedLine());
        }
    }
}

}  // namespace
