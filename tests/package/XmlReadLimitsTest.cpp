// What the program's XML read takes and refuses, whole and root-only alike: well-formed text of any size
// within a part (one text node or attribute past the library's 10,000,000-byte limits, in LF or CR LF lines,
// in any script), nesting up to its depth guard, and never an entity's text, whatever the caller's options.
#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <memory>
#include <string>

#include "foundation/encoding/Utf8Codec.h"
#include "package/xml/RootElementParse.h"
#include "package/xml/StoppableXmlRead.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/FileBytes.h"
#include "tests/support/OwnedXmlDocument.h"
#include "tests/support/SerializedXml.h"
#include "tests/support/XmlTextBytes.h"

namespace {

using Document = testsupport::OwnedXmlDocument;
using Kind = XmlReadRefusal::Kind;

// The package reader's own options.
constexpr int kPartOptions = XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_COMPACT;
constexpr std::size_t kPastTheLibraryLimit = 11'000'000;

Document readWhole(const std::string& text, XmlReadRefusal* refusal = nullptr, int options = kPartOptions) {
    return Document(readXmlStoppably(text.data(), static_cast<int>(text.size()), "part.xml", options, refusal));
}

// Base64 text of about `bytes` bytes broken into lines of 76 characters, as a picture is embedded.
std::string base64Lines(std::size_t bytes, const char* lineEnd) {
    const std::string line = std::string(76, 'Q') + lineEnd;
    std::string text;
    text.reserve(bytes + line.size());
    while (text.size() < bytes) text += line;
    return text;
}

std::string repeated(const std::string& piece, std::size_t bytes) {
    std::string text;
    text.reserve(bytes + piece.size());
    while (text.size() < bytes) text += piece;
    return text;
}

std::string textOfRoot(const Document& document) {
    xmlChar* content = xmlNodeGetContent(xmlDocGetRootElement(document.get()));
    std::string text = content != nullptr ? reinterpret_cast<const char*>(content) : "";
    xmlFree(content);
    return text;
}

std::string attributeOfRoot(const Document& document, const char* name) {
    xmlChar* value = xmlGetProp(xmlDocGetRootElement(document.get()), reinterpret_cast<const xmlChar*>(name));
    std::string text = value != nullptr ? reinterpret_cast<const char*>(value) : "";
    xmlFree(value);
    return text;
}

// Well-formed text past the library's limits: read whole, every character kept (CR LF read as LF, as
// XML has it), and the root-only read takes it too.
TEST(XmlReadLimits, ALongTextNodeOrAttributeIsReadWhole) {
    const std::string cyrillic = utf16ToUtf8String(u"\u0416\u0438\u0437\u043D\u044C ");
    struct Case {
        const char* name;
        std::string content;  // the root's text
        std::string expected;
    };
    const std::string ascii = repeated("plain text ", kPastTheLibraryLimit);
    const std::string lf = base64Lines(14'000'000, "\n");
    const std::string crlf = base64Lines(14'000'000, "\r\n");
    std::string crlfRead = crlf;
    std::erase(crlfRead, '\r');
    const std::string russian = repeated(cyrillic, kPastTheLibraryLimit);
    const Case cases[] = {
        {"ASCII text", ascii, ascii},
        {"base64 in LF lines", lf, lf},
        {"base64 in CR LF lines", crlf, crlfRead},
        {"Cyrillic text", russian, russian},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = "<r>" + c.content + "</r>";
        XmlReadRefusal refusal;
        const Document document = readWhole(text, &refusal);
        ASSERT_NE(document, nullptr);
        EXPECT_FALSE(refusal.refused());
        EXPECT_EQ(textOfRoot(document).size(), c.expected.size());
        EXPECT_TRUE(textOfRoot(document) == c.expected);
        EXPECT_NE(Document(readRootElementOnly(text.data(), static_cast<int>(text.size()), "part.xml", kPartOptions)),
                  nullptr);
    }

    const std::string longValue = repeated("v", kPastTheLibraryLimit);
    const std::string eightMebibytes(std::size_t{8} << 20, 'a');
    // Two long attributes at the very end of the input: the parser looks ahead to the end of each.
    const std::string attributes = "<r one=\"" + longValue + "\"><e a=\"" + eightMebibytes + "\" b=\"" + eightMebibytes +
                                   "\"/></r>";
    const Document document = readWhole(attributes);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(attributeOfRoot(document, "one").size(), longValue.size());
    const xmlNode* inner = xmlDocGetRootElement(document.get())->children;
    ASSERT_NE(inner, nullptr);
    xmlChar* second = xmlGetProp(inner, reinterpret_cast<const xmlChar*>("b"));
    EXPECT_EQ(xmlStrlen(second), static_cast<int>(eightMebibytes.size()));
    xmlFree(second);
}

// Elements nest up to 257 deep (256 open around the deepest), as the library allowed before its limits
// were lifted; deeper text is refused with its line, by both reads, and never recurses without end.
TEST(XmlReadLimits, NestingIsRefusedPastTheDepthGuard) {
    struct Case {
        int depth;
        bool taken;
    };
    for (const Case c : {Case{250, true}, Case{257, true}, Case{258, false}, Case{300, false}, Case{100000, false}}) {
        SCOPED_TRACE(c.depth);
        const std::string text = testsupport::nestedElements(c.depth);
        XmlReadRefusal refusal;
        const Document document = readWhole(text, &refusal);
        EXPECT_EQ(document != nullptr, c.taken);
        EXPECT_EQ(refusal.kind, c.taken ? XmlReadRefusal::Kind::none : XmlReadRefusal::Kind::nestsTooDeep);
        XmlReadRefusal rootRefusal;
        const Document root(readRootElementOnly(text.data(), static_cast<int>(text.size()), "part.xml", kPartOptions,
                                                &rootRefusal));
        EXPECT_EQ(root != nullptr, c.taken);
        EXPECT_EQ(rootRefusal.kind, refusal.kind);
    }
}

// An entity's text is never read, expanded or fetched: the first reference to one, declared or not (in
// text, in an attribute or in a declaration), refuses the text with the entity's name and line, whatever
// options the caller asks for; a declaration that nothing uses loses nothing and is read past.
TEST(XmlReadLimits, AnEntityIsRefusedWhereItIsUsedAndNeverFetched) {
    testsupport::TemporaryFolder folder;
    const std::string secret = "SECRET-7f3a";
    testsupport::writeBytes(folder.file("secret.txt"), secret);
    testsupport::writeBytes(folder.file("outer.dtd"), "<!ENTITY outer \"from outside\">");
    const std::string secretUri = "file://" + folder.file("secret.txt");
    std::string laughs = "<!DOCTYPE r [\n<!ENTITY lol \"lol\">\n";
    for (int level = 1; level <= 9; ++level) {
        const std::string previous = level == 1 ? "lol" : "lol" + std::to_string(level - 1);
        laughs += "<!ENTITY lol" + std::to_string(level) + " \"" + repeated("&" + previous + ";", 10 * (previous.size() + 2)) +
                  "\">\n";
    }
    const std::string laughsDeclared = laughs + "]>\n<r>no laughs</r>";
    laughs += "]>\n<r>&lol9;</r>";
    struct Case {
        const char* name;
        std::string text;
        Kind kind;  // none: the text is read
        std::string entity;
        std::int32_t line;
    };
    const Case cases[] = {
        {"billion laughs", laughs, Kind::usesDeclaredEntity, "lol9", 13},
        {"billion laughs declared only", laughsDeclared, Kind::none, "", 0},
        {"external entity", "<!DOCTYPE r [<!ENTITY leak SYSTEM \"" + secretUri + "\">]>\n<r>&leak;</r>",
         Kind::usesDeclaredEntity, "leak", 2},
        {"external entity declared only", "<!DOCTYPE r [<!ENTITY leak SYSTEM \"" + secretUri + "\">]>\n<r>text</r>",
         Kind::none, "", 0},
        {"parameter entity declared only", "<!DOCTYPE r [\n<!ENTITY % p \"x\">\n]>\n<r/>", Kind::none, "", 0},
        {"parameter entity used", "<!DOCTYPE r [\n<!ENTITY % p \"<!ENTITY q 'x'>\">\n%p;\n]>\n<r/>",
         Kind::usesDeclaredEntity, "p", 3},
        {"unparsed entity declared", "<!DOCTYPE r [<!NOTATION n SYSTEM \"n\"><!ENTITY pic SYSTEM \"p.png\" NDATA n>]><r/>",
         Kind::none, "", 0},
        {"declared, unused", "<!DOCTYPE r [<!ENTITY unused \"text\">]><r>text</r>", Kind::none, "", 0},
        {"declared, used in an attribute", "<!DOCTYPE r [<!ENTITY e \"x\">]>\n<r a=\"&e;\"/>", Kind::usesDeclaredEntity,
         "e", 2},
        {"declared, used in an attribute's default", "<!DOCTYPE r [<!ENTITY e \"x\"><!ATTLIST r a CDATA \"&e;\">]><r/>",
         Kind::usesDeclaredEntity, "e", 1},
        {"used from an outside DTD", "<!DOCTYPE r SYSTEM \"file://" + folder.file("outer.dtd") + "\">\n<r>a\n&outer;</r>",
         Kind::usesEntity, "outer", 3},
        {"used in an attribute", "<!DOCTYPE r SYSTEM \"file://" + folder.file("outer.dtd") + "\">\n<r a=\"&outer;\"/>",
         Kind::usesEntity, "outer", 2},
        {"used without any DTD", "<r>\n&nbsp;</r>", Kind::usesEntity, "nbsp", 2},
    };
    const int everyEntityOption = XML_PARSE_NOENT | XML_PARSE_DTDLOAD | XML_PARSE_DTDATTR | XML_PARSE_DTDVALID;
    for (const Case& c : cases) {
        for (const int options : {kPartOptions, kPartOptions | everyEntityOption}) {
            SCOPED_TRACE(std::string(c.name) + (options == kPartOptions ? "" : ", expansion asked for"));
            XmlReadRefusal refusal;
            const Document document = readWhole(c.text, &refusal, options);
            EXPECT_EQ(document != nullptr, c.kind == Kind::none);
            EXPECT_EQ(refusal.kind, c.kind);
            EXPECT_EQ(refusal.name, c.entity);
            EXPECT_EQ(refusal.line, c.line);
            if (document != nullptr) {
                EXPECT_EQ(testsupport::serializedXml(document.get()).find(secret), std::string::npos);
                EXPECT_EQ(testsupport::serializedXml(document.get()).find("from outside"), std::string::npos);
            }
            XmlReadRefusal rootRefusal;
            EXPECT_EQ(Document(readRootElementOnly(c.text.data(), static_cast<int>(c.text.size()), "part.xml", options,
                                                   &rootRefusal)) != nullptr,
                      c.kind == Kind::none);
            EXPECT_EQ(rootRefusal.kind, c.kind);
        }
    }
    // The five entities the language predefines, and character references, are text.
    const Document predefined = readWhole("<r>&lt;&gt;&amp;&apos;&quot;&#65;&#x416;</r>");
    ASSERT_NE(predefined, nullptr);
    EXPECT_EQ(textOfRoot(predefined), "<>&'\"A" + utf16ToUtf8String(u"\u0416"));
}

// A recovering read (one that only looks at what a document is) still reaches the root past an entity,
// and tells the refusal; nothing is kept of the declaration, so nothing is expanded.
TEST(XmlReadLimits, ARecoveringReadSeesTheRootAndTellsTheRefusal) {
    const std::string text = "<!DOCTYPE w [<!ENTITY e \"expanded\">]>\n<w:wordDocument xmlns:w=\"urn:w\">a&e;b</w:wordDocument>";
    XmlReadRefusal refusal;
    const Document document = readWhole(text, &refusal, XML_PARSE_RECOVER | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    ASSERT_NE(document, nullptr);
    EXPECT_STREQ(reinterpret_cast<const char*>(xmlDocGetRootElement(document.get())->name), "wordDocument");
    EXPECT_EQ(textOfRoot(document).find("expanded"), std::string::npos);
    EXPECT_EQ(refusal.kind, XmlReadRefusal::Kind::usesDeclaredEntity);
    EXPECT_EQ(refusal.name, "e");
}

// The reasons name what was refused and where; an entity's name is cut to a length worth telling.
TEST(XmlReadLimits, ReasonsNameTheEntityThePartAndTheLine) {
    const XmlReadRefusal declared{XmlReadRefusal::Kind::usesDeclaredEntity, "lol", 3};
    EXPECT_EQ(utf16ToUtf8String(xmlPartRefusalReason("word/document.xml", declared)),
              "the part 'word/document.xml' of the document uses the entity 'lol' (line 3) that it declares, and "
              "Vostrandimeko does not read entities: the text it stands for would be lost");
    const XmlReadRefusal deep{XmlReadRefusal::Kind::nestsTooDeep, "", 9};
    EXPECT_EQ(utf16ToUtf8String(xmlRefusalReason(deep)), "it nests its elements more than 257 deep (line 9)");
    const XmlReadRefusal crowded{XmlReadRefusal::Kind::hasTooManyAttributes, "", 4};
    EXPECT_EQ(utf16ToUtf8String(xmlPartRefusalReason("xl/worksheets/sheet1.xml", crowded)),
              "the part 'xl/worksheets/sheet1.xml' of the document gives one element more than 1024 attributes and "
              "namespace declarations (line 4)");
    const XmlReadRefusal defaulted{XmlReadRefusal::Kind::declaresTooManyDefaults, "", 34};
    EXPECT_EQ(utf16ToUtf8String(xmlRefusalReason(defaulted)),
              "it declares more than 32 attribute defaults in its document type (line 34)");
    const XmlReadRefusal utf7{XmlReadRefusal::Kind::hasForeignEncoding, "UTF-7", 1};
    EXPECT_EQ(utf16ToUtf8String(xmlPartRefusalReason("word/document.xml", utf7)),
              "the part 'word/document.xml' of the document is written in the encoding 'UTF-7', which Vostrandimeko "
              "does not read: it reads XML in UTF-8, in UTF-16 and in the encodings that keep every ASCII character as "
              "its byte, such as ISO-8859-1 and Windows-1252");

    XmlReadRefusal refusal;
    std::string name = "e";
    name += repeated("\xD0\x96", 300);  // a long name in two-byte characters
    EXPECT_EQ(readWhole("<!DOCTYPE r [<!ENTITY " + name + " \"x\">]><r>&" + name + ";</r>", &refusal), nullptr);
    EXPECT_LT(refusal.name.size(), 110u);
    EXPECT_EQ(refusal.name.substr(refusal.name.size() - 3), "...");
    EXPECT_EQ(utf16ToUtf8String(utf8ToUtf16String(refusal.name)), refusal.name) << "cut on a character boundary";
}

}  // namespace
