// What a Word 2003 document gives the document tables: the head's properties and settings, the fonts,
// the annotation authors, and revision dates.
#include "tests/import/wordml/WordMLImportSupport.h"

namespace wordmltest {
namespace {

class WordMLDocumentTablesTest : public WordMLImportTest {
protected:
    const xmlNode* documentElement(const char* name) {
        for (const xmlNode* node = xmlDocGetRootElement(storage->getDocument())->children; node != nullptr; node = node->next) {
            if (xmlStrcmp(node->name, reinterpret_cast<const xmlChar*>("Zevozav")) != 0) continue;
            for (const xmlNode* child = node->children; child != nullptr; child = child->next)
                if (xmlStrcmp(child->name, reinterpret_cast<const xmlChar*>(name)) == 0) return child;
        }
        return nullptr;
    }
    std::string attribute(const xmlNode* node, const char* name) {
        xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
        std::string text = value != nullptr ? reinterpret_cast<const char*>(value) : "(none)";
        xmlFree(value);
        return text;
    }
    std::string headField(const std::string& field) { return attribute(documentElement("XInfo"), ("XHead_" + field).c_str()); }
    // Every child record's value of the attribute, in table order.
    std::vector<std::string> column(const char* table, const char* name) {
        std::vector<std::string> values;
        for (const xmlNode* child = documentElement(table)->children; child != nullptr; child = child->next)
            values.push_back(attribute(child, name));
        return values;
    }
};

const std::string kPlainBody = "<w:p><w:r><w:t>x</w:t></w:r></w:p>";

TEST_F(WordMLDocumentTablesTest, PropertiesAndSettingsFillTheHead) {
    const std::string head =
        "<o:DocumentProperties><o:Title>" + std::string(200, 'T') + "</o:Title><o:Subject>Plans</o:Subject>"
        "<o:Pages>abc</o:Pages><o:Words>-3</o:Words><o:Characters>120</o:Characters></o:DocumentProperties>"
        "<w:docPr><w:trackRevisions w:val=\"on\"/><w:defaultTabStop w:val=\"720\"/>"
        "<w:bordersDontSurroundHeader/><w:bordersDoNotSurroundFooter/><w:alignBordersAndEdges/>"
        "<w:mirrorMargins w:val=\"off\"/><w:zoom w:percent=\"150\"/>"
        "<w:compat><w:ulTrailSpace w:val=\"off\"/><w:spaceForUL/></w:compat></w:docPr>";
    ASSERT_EQ(import(wordDocument(kPlainBody, head)), 0);
    EXPECT_EQ(headField("originalTitle"), std::string(127, 'T'));
    EXPECT_EQ(headField("originalSubject"), "Plans");
    EXPECT_EQ(headField("numOfPages"), "0");
    EXPECT_EQ(headField("numOfWords"), "-3");
    EXPECT_EQ(headField("numOfCharsNoSpace"), "120");
    EXPECT_EQ(headField("trackRevisions"), "1");
    EXPECT_EQ(headField("defaultTabWidth"), "720");
    EXPECT_EQ(headField("borderOptions"), "13");
    EXPECT_EQ(headField("mirrorMargins"), "0");
    EXPECT_EQ(headField("viewScale"), "100");
    EXPECT_EQ(headField("spaceForUL"), "1");
    EXPECT_EQ(headField("ulTrailSpace"), "0");
}

TEST_F(WordMLDocumentTablesTest, ADocumentWithoutPropertiesOrSettingsConverts) {
    ASSERT_EQ(import(wordDocument(kPlainBody, "<w:docPr><w:trackRevisions/></w:docPr>")), 0);
    EXPECT_EQ(headField("trackRevisions"), "0") << "no val is not true";
    ASSERT_EQ(import(wordDocument(kPlainBody, "<o:DocumentProperties><o:Author>Ann</o:Author></o:DocumentProperties>")),
              0);
    EXPECT_EQ(headField("originalAuthor"), "Ann");
    ASSERT_EQ(import(wordDocument(kPlainBody)), 0);
    EXPECT_EQ(mainText(), u"x\r");
}

TEST_F(WordMLDocumentTablesTest, FontsAreReadOnceEachWithSymbolAlways) {
    const std::string fonts =
        "<w:fonts><w:defaultFonts w:ascii=\"Arial\"/>"
        "<w:font w:name=\"Times New Roman\"><w:charset w:val=\"CC\"/><w:family w:val=\"roman\"/></w:font>"
        "<w:font w:name=\"Times New Roman\"><w:charset w:val=\"00\"/><w:family w:val=\"Swiss\"/></w:font>"
        "<w:font w:name=\"Odd\"><w:charset w:val=\"ee\"/><w:family w:val=\"nil\"/></w:font></w:fonts>";
    // A run names "Odd" in another case: the declared record is the one carried.
    const std::string body = "<w:p><w:r><w:sym w:font=\"Wingdings\" w:char=\"F04A\"/></w:r>"
                             "<w:r><w:rPr><w:rFonts w:ascii=\"ODD\"/></w:rPr><w:t>y</w:t></w:r></w:p>";
    ASSERT_EQ(import(wordDocument(body, fonts)), 0);
    EXPECT_EQ(column("FONTS", "XFont_fontPCName"),
              (std::vector<std::string>{"Times New Roman", "Odd", "Symbol", "Wingdings"}));
    EXPECT_EQ(column("FONTS", "XFont_fontRTFNumber"), (std::vector<std::string>{"0", "1", "2", "3"}));
    // A font whose characters a symbol names by their 8-bit codes (F04A) is a symbol font.
    EXPECT_EQ(column("FONTS", "XFont_fontCharset"), (std::vector<std::string>{"204", "238", "0", "2"}));
    EXPECT_EQ(column("FONTS", "XFont_fontFamily"), (std::vector<std::string>{"1", "0", "0", "0"}));
    // The symbol's run names the symbol font by its id.
    const auto main = story();
    const std::vector<std::string> ids = column("FONTS", "XFont_fontUniqueID");
    EXPECT_EQ(std::to_string(main->forms[0].txtFontHAnsi), ids[3]);
}

// A declared font is carried only when something names it: a run, a style, a list label; the first one
// always, since text without a font of its own is written in it. The fonts carried keep the numbers
// their declaration gave them, and a font no declaration names is numbered after the declared ones.
TEST_F(WordMLDocumentTablesTest, OnlyTheDeclaredFontsSomethingUsesAreCarried) {
    std::string fonts = "<w:fonts>";
    for (const char* name : {"First", "Run", "Unused", "Styled", "Label"})
        fonts += std::string("<w:font w:name=\"") + name + "\"><w:charset w:val=\"CC\"/></w:font>";
    fonts += "</w:fonts><w:styles><w:style w:type=\"character\" w:styleId=\"S\"><w:rPr>"
             "<wx:font wx:val=\"Styled\"/></w:rPr></w:style></w:styles>";
    const std::string body =
        "<w:p><w:pPr><w:listPr><w:ilvl w:val=\"0\"/><w:ilfo w:val=\"1\"/><wx:t wx:val=\"*\"/>"
        "<wx:font wx:val=\"Label\"/></w:listPr></w:pPr>"
        "<w:r><w:rPr><w:rFonts w:ascii=\"Undeclared\"/></w:rPr><w:t>a</w:t></w:r>"
        "<w:r><w:rPr><w:rFonts w:ascii=\"Run\"/></w:rPr><w:t>b</w:t></w:r></w:p>";
    ASSERT_EQ(import(wordDocument(body, fonts)), 0);
    EXPECT_EQ(column("FONTS", "XFont_fontPCName"),
              (std::vector<std::string>{"First", "Run", "Styled", "Label", "Symbol", "Undeclared"}));
    EXPECT_EQ(column("FONTS", "XFont_fontRTFNumber"), (std::vector<std::string>{"0", "1", "3", "4", "5", "6"}));
    EXPECT_EQ(column("FONTS", "XFont_fontCharset"), (std::vector<std::string>{"204", "204", "204", "204", "0", "0"}));
}

// More fonts are declared than a font table holds, and a few used: the document converts, its fonts
// numbered in order since the declared places do not fit a font number.
TEST_F(WordMLDocumentTablesTest, ADocumentDeclaringMoreFontsThanATableHoldsConvertsWithThoseItUses) {
    std::string fonts = "<w:fonts>";
    for (int i = 0; i < 33000; ++i) fonts += "<w:font w:name=\"F" + std::to_string(i) + "\"/>";
    fonts += "</w:fonts>";
    const std::string body = "<w:p><w:r><w:rPr><w:rFonts w:ascii=\"F32999\"/></w:rPr><w:t>a</w:t></w:r>"
                             "<w:r><w:rPr><w:rFonts w:ascii=\"F7\"/></w:rPr><w:t>b</w:t></w:r></w:p>";
    ASSERT_EQ(import(wordDocument(body, fonts)), 0);
    EXPECT_EQ(column("FONTS", "XFont_fontPCName"), (std::vector<std::string>{"F0", "F7", "F32999", "Symbol"}));
    EXPECT_EQ(column("FONTS", "XFont_fontRTFNumber"), (std::vector<std::string>{"0", "1", "2", "3"}));
    EXPECT_EQ(mainText(), u"ab\r");
}

// Runs without a font take the table's first font; without fonts of the document's own that must be a
// text font, or every letter would show as a symbol.
TEST_F(WordMLDocumentTablesTest, ADocumentWithoutFontsGetsATextFontBeforeSymbol) {
    for (const char* fonts : {"", "<w:fonts/>"}) {
        ASSERT_EQ(import(wordDocument("<w:p><w:r><w:t>x</w:t></w:r></w:p>", fonts)), 0);
        EXPECT_EQ(column("FONTS", "XFont_fontPCName"), (std::vector<std::string>{"Times New Roman", "Symbol"}))
            << fonts;
    }
}

TEST_F(WordMLDocumentTablesTest, AnnotationAuthorsAreCollectedOnceFromTheTopLevel) {
    const std::string body =
        "<w:p><aml:annotation aml:author=\"Ann\" w:type=\"Word.Insertion\"><aml:content>"
        "<aml:annotation aml:author=\"Nested\" w:type=\"Word.Insertion\"/><w:r><w:t>a</w:t></w:r></aml:content>"
        "</aml:annotation><aml:annotation aml:author=\"Bob\"/><aml:annotation aml:author=\"Ann\"/></w:p>";
    ASSERT_EQ(import(wordDocument(body)), 0);
    EXPECT_EQ(column("AUTHORS", "author_name"), (std::vector<std::string>{"Ann", "Bob"}));
}

// Initials belong to the author: the first a comment gives are kept, whatever a later comment says.
TEST_F(WordMLDocumentTablesTest, ACommentsInitialsGoToItsAuthor) {
    const auto comment = [](const char* author, const char* initials) {
        return "<w:r><aml:annotation aml:author=\"" + std::string(author) + "\"" + initials +
               " w:type=\"Word.Comment\"><aml:content><w:p><w:r><w:t>Hm</w:t></w:r></w:p></aml:content>"
               "</aml:annotation></w:r>";
    };
    const std::string body = "<w:p>" + comment("Ann", " w:initials=\"AL\"") + comment("Bob", "") +
                             comment("Ann", " w:initials=\"XX\"") + "</w:p>";
    ASSERT_EQ(import(wordDocument(body)), 0);
    EXPECT_EQ(column("AUTHORS", "author_name"), (std::vector<std::string>{"Ann", "Bob"}));
    EXPECT_EQ(column("AUTHORS", "author_initials"), (std::vector<std::string>{"AL", "(none)"}));
}

TEST(WordMLDateTest, RevisionDatesArePacked) {
    EXPECT_EQ(CWordMLImporter::parseDateTime("2008-03-15T14:30:00Z"), 113474462u);
    EXPECT_EQ(CWordMLImporter::parseDateTime("2008-03-15"), (108u << 20) | (3u << 16) | (15u << 11));
    EXPECT_EQ(CWordMLImporter::parseDateTime("2008-xx-15T14"), (108u << 20) | (15u << 11) | (14u << 6));
}

}  // namespace
}  // namespace wordmltest
