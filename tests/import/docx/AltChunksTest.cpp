// Documents embedded in a main part (w:altChunk), each replaced by the paragraphs it stands for or warned
// of: the main part's text after the replacement and the warnings, for every kind of embedded document.
#include <gtest/gtest.h>

#include <libxml/parser.h>

#include <map>
#include <string>
#include <vector>

#include "foundation/encoding/Utf8Codec.h"
#include "foundation/memory/Memory.h"
#include "foundation/text/PascalWString.h"
#include "import/docx/AltChunks.h"
#include "import/docx/PartDocument.h"
#include "model/params/XParamBlock.h"
#include "model/warnings/FileWarnings.h"
#include "package/CRelationshipsTable.h"
#include "package/xml/XmlElementSearch.h"
#include "tests/import/docx/ChunkPackages.h"
#include "tests/package/ZipBuilder.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using namespace chunkpackages;

// Embeds documents of several kinds in a host package, has AltChunks put their content into the
// host's body, and compares the resulting paragraphs and warnings with what is expected. A test
// composes the parts with packageWith and calls inlineChunks, which writes, opens and parses the
// package and does the replacement; only then do text() and the searches below have a body to
// read. The AltChunks object stays in the fixture afterwards, because the second test goes on to
// ask it for the styles it collected. The free functions walk libxml2 sibling lists and recurse
// into the children, so they take the first node of a list and accept null.
std::string utf16le(const std::u16string& text) {
    return std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2);
}

// The text of a paragraph's runs, in links and fields too.
void paragraphText(const xmlNode* node, std::string& text) {
    for (; node != nullptr; node = node->next) {
        // An empty w:t has no child node, hence the null check before its content is read.
        if (xmlIsElement(node, "w", "t") && node->children != nullptr)
            text += reinterpret_cast<const char*>(node->children->content);
        else if (xmlIsElement(node, "w", "tab")) text += '\t';
        else paragraphText(node->children, text);
    }
}

// The text of the paragraphs under node, in order: a tab as a tab, paragraphs on lines of their own.
void gatherText(const xmlNode* node, std::vector<std::string>& paragraphs) {
    for (; node != nullptr; node = node->next) {
        // Text between elements, such as whitespace, is a node too and can't hold a paragraph.
        if (node->type != XML_ELEMENT_NODE) continue;
        // A paragraph without text still adds an empty string, so blank lines and emptied cells
        // show up in the comparison.
        if (xmlIsElement(node, "w", "p")) {
            std::string text;
            paragraphText(node->children, text);
            paragraphs.push_back(text);
        } else {
            // Anything else may hold paragraphs further down: those of a table are reached through
            // its rows and cells, in document order.
            gatherText(node->children, paragraphs);
        }
    }
}

// Looks through node, its later siblings and everything beneath them. Names are compared without
// their namespace prefix, so "embed" finds r:embed. Callers pass the children of an element, so
// that element itself is not examined.
bool holdsElementOrAttribute(const xmlNode* node, const char* name) {
    for (; node != nullptr; node = node->next) {
        if (node->type != XML_ELEMENT_NODE) continue;
        if (xmlStrcmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0) return true;
        for (const xmlAttr* attribute = node->properties; attribute != nullptr; attribute = attribute->next)
            if (xmlStrcmp(attribute->name, reinterpret_cast<const xmlChar*>(name)) == 0) return true;
        if (holdsElementOrAttribute(node->children, name)) return true;
    }
    return false;
}

// The fixture holds one host at a time. inlineChunks may be called again within a test and then
// replaces the package, the tree and the AltChunks object, but the warnings in the block remain
// until the test disposes of them.
class AltChunksTest : public ::testing::Test {
protected:
    // This body runs before the members are destroyed, so the package is closed while its object
    // still exists. The block holds its warnings by plain pointer, so they have to be disposed of
    // here.
    ~AltChunksTest() override {
        disposeObject(block.warnings);
        if (package != nullptr) package->closePackage();
    }

    // Writes the host package and replaces the chunks of its main part, within the budget.
    void inlineChunks(const Parts& parts, std::uint64_t budget = kLargestPart) {
        package = openHostPackage(folder, parts);
        package->loadRelationships("document.xml", 1);
        xmlDoc* parsed = nullptr;
        xmlNode* root = nullptr;
        ASSERT_EQ(package->parsePart("word/document.xml", &parsed, &root), 0);
        // From here on document owns the tree. The root and the body only point into it, so they
        // are good until the next call replaces it.
        document.reset(parsed);
        body = xmlFindElement(root->children, "w", "body", 0);
        // A new object for each call, so that neither the spent budget nor the collected styles of
        // an earlier host carry over.
        chunks = std::make_unique<AltChunks>(block, ChunkBudget(budget));
        chunks->inlineInto(body, *package);
    }

    std::string text() const {
        std::vector<std::string> paragraphs;
        gatherText(body->children, paragraphs);
        std::string joined;
        // The separator goes before each paragraph but the first, so an empty first paragraph
        // shows as a leading line break: "" and "Bold" give "\nBold".
        for (std::size_t i = 0; i < paragraphs.size(); ++i) joined += (i == 0 ? "" : "\n") + paragraphs[i];
        return joined;
    }
    // No warnings object at all reads as the empty string, which is how a case states that nothing
    // was warned of.
    std::string warnings() const { return block.warnings != nullptr ? utf16ToUtf8String(block.warnings->told()) : ""; }

    testsupport::TemporaryFolder folder;
    XParamBlock block{};
    std::unique_ptr<CRelationshipsTable> package;
    PartDocument document;
    // Points into the tree that document owns; null until inlineChunks has parsed a host.
    xmlNode* body = nullptr;
    std::unique_ptr<AltChunks> chunks;
};

struct ChunkCase {
    const char* title;
    std::map<std::string, std::pair<std::string, std::string>> chunks;  // name in word/ -> (type, bytes)
    // Parts that the relationships and content types name but whose bytes are not in the package.
    std::vector<std::string> missing;
    // The bytes that the embedded documents of one host may unpack to, taken together.
    std::uint64_t budget;
    std::string text;      // the main part's paragraphs after the replacement
    std::string warning;   // held by the warnings; empty: there are none
};

TEST_F(AltChunksTest, EachKindOfChunkIsReadInItsPlaceOrWarnedOf) {
    // The inner packages are zipped in a folder of their own, apart from the one that receives
    // host.docx.
    testsupport::TemporaryFolder parts;
    const std::string chunkDocument = zipBytes(
        parts, {{"word/document.xml",
                 mainPart("<w:p><w:pPr><w:pStyle w:val=\"Quote\"/></w:pPr><w:r><w:rPr><w:b/></w:rPr>"
                          "<w:t>Привет Γειά 你好</w:t></w:r></w:p><w:sectPr><w:pgSz w:w=\"11906\"/></w:sectPr>")}});
    // A picture, a footnote, a link and a header, all of them ids of the embedded package's own.
    const std::string withOtherParts = zipBytes(
        parts, {{"word/document.xml",
                 mainPart("<w:p><w:r><w:t>Text</w:t></w:r><w:r><w:drawing><a:blip xmlns:a=\"urn:a\" r:embed=\"rId1\"/>"
                          "</w:drawing></w:r><w:r><w:footnoteReference w:id=\"1\"/></w:r>"
                          "<w:hyperlink r:id=\"rId2\"><w:r><w:t> link</w:t></w:r></w:hyperlink></w:p>"
                          "<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rId3\"/></w:sectPr>")}});
    // An embedded document that embeds HTML, and a document that embeds text: the second is a level too deep.
    const Parts innerDocument = packageWith(paragraph("Inner") + chunkElement("rIddeep.txt"),
                                            {{"deep.txt", {"text/plain", "Too deep"}}});
    // This becomes chunk.docx in the host. Its own two chunks are still read, but deep.txt inside
    // inner.docx is not, and the warning names it by the whole path through the packages.
    const std::string nested = zipBytes(
        parts, packageWith(paragraph("Outer") + chunkElement("rIdinner.htm") + chunkElement("rIdinner.docx"),
                           {{"inner.htm", {"text/html", "<p>Inner HTML</p>"}},
                            {"inner.docx", {kDocxType, zipBytes(parts, innerDocument)}}}));
    // Each piece shows one rule: title, style and script give no text, the line break and spaces
    // between "one" and "two" shrink to one space, br starts a new paragraph, the cells of a row
    // are joined by a tab, and pre keeps its spaces and line breaks.
    const std::string html =
        "<html><head><title>No text</title><style>p{}</style></head><body><h1>Заголовок</h1>"
        "<div>one\n   two<br>three</div><script>x=1</script><table><tr><td>a</td><td>b</td></tr></table>"
        "<ul><li>Ελληνικά</li><li>中文</li></ul><pre>kept  as\nwritten</pre></body></html>";

    // In the UTF-16 case the byte order mark vanishes, CR LF counts as one break, and two LF in a
    // row leave an empty paragraph. The charset is quoted with &quot; because the content type is
    // written into an XML attribute as it stands. In the UTF-8 case CE B1 is α, the control
    // character 01 is dropped and the stray FF becomes U+FFFD. The budget counts unpacked bytes:
    // 3000 letters compress to very little, yet they exceed 2048, which the warning gives as 2
    // KiB.
    const ChunkCase cases[] = {
        {"a .docx", {{"chunk.docx", {kDocxType, chunkDocument}}}, {}, kLargestPart, "Before\nПривет Γειά 你好\nAfter", ""},
        {"a .docx named so, of a general type", {{"chunk.docx", {"application/octet-stream", chunkDocument}}}, {},
         kLargestPart, "Before\nПривет Γειά 你好\nAfter", ""},
        {"a .docx with a picture, a footnote, a link and a header", {{"chunk.docx", {kDocxType, withOtherParts}}}, {},
         kLargestPart, "Before\nText link\nAfter",
         "the embedded document 'word/chunk.docx' of the main part was read for its text and formatting; the "
         "pictures, notes, comments, headers, footers, links and list labels it holds were left out"},
        {"a .docx that embeds documents", {{"chunk.docx", {kDocxType, nested}}}, {}, kLargestPart,
         "Before\nOuter\nInner HTML\nInner\nAfter",
         "the embedded document 'word/chunk.docx/word/inner.docx/word/deep.txt' of the main part was left out with "
         "its text, since it is embedded in a document that is itself embedded"},
        {"HTML", {{"chunk.htm", {"text/html", html}}}, {}, kLargestPart,
         "Before\nЗаголовок\none two\nthree\na\tb\nΕλληνικά\n中文\nkept  as\nwritten\nAfter", ""},
        {"text in UTF-16 with its byte order mark",
         {{"chunk.txt", {"text/plain", "\xFF\xFE" + utf16le(u"Один\r\nΔύο\n\n三")}}}, {}, kLargestPart,
         "Before\nОдин\nΔύο\n\n三\nAfter", ""},
        {"text in the charset its content type names",
         {{"chunk.txt", {"text/plain; charset=&quot;windows-1251&quot;", "\xCF\xF0\xE8\xE2\xE5\xF2\tmir"}}}, {}, kLargestPart,
         "Before\nПривет\tmir\nAfter", ""},
        // Text is put in as text: an ampersand, a '<' and what looks like a reference are kept as written.
        {"text holding markup characters",
         {{"chunk.txt", {"text/plain", "AT&T here\r\nR&D &copy; 2024 &#65; <b>"}}}, {}, kLargestPart,
         "Before\nAT&T here\nR&D &copy; 2024 &#65; <b>\nAfter", ""},
        {"HTML holding markup characters", {{"chunk.htm", {"text/html", "<p>AT&amp;T &amp;copy; &lt;b&gt;</p>"}}}, {},
         kLargestPart, "Before\nAT&T &copy; <b>\nAfter", ""},
        {"text in UTF-8 by default", {{"chunk.txt", {"text/plain", "\xCE\xB1\x01\xFF"}}}, {}, kLargestPart,
         "Before\nα\xEF\xBF\xBD\nAfter", ""},
        {"RTF", {{"chunk.rtf", {"application/rtf", "{\\rtf1 Not read}"}}}, {}, kLargestPart, "Before\nAfter",
         "the embedded document 'word/chunk.rtf' of the main part was left out with its text, since it is of a kind "
         "that is not read (application/rtf)"},
        {"a web archive", {{"chunk.mht", {"message/rfc822", "MIME-Version: 1.0"}}}, {}, kLargestPart, "Before\nAfter",
         "since it is of a kind that is not read (message/rfc822)"},
        {"a part the package lacks", {}, {"chunk.htm"}, kLargestPart, "Before\nAfter",
         "the embedded document 'word/chunk.htm' that the main part names is missing from its package"},
        {"bytes that are no package", {{"chunk.docx", {kDocxType, "PK not really"}}}, {}, kLargestPart,
         "Before\nAfter", "left out with its text, since it is damaged: its package is incomplete or not a zip package"},
        {"text past the budget", {{"chunk.txt", {"text/plain", std::string(300, 'x')}}}, {}, 200, "Before\nAfter",
         "since the embedded documents of the file would unpack to more than the 200 bytes they may hold together"},
        {"a .docx whose main part passes the budget",
         {{"chunk.docx", {kDocxType, zipBytes(parts, {{"word/document.xml", mainPart(paragraph(std::string(3000, 'y')))}})}}},
         {}, 2048, "Before\nAfter",
         "since the embedded documents of the file would unpack to more than the 2 KiB they may hold together"},
    };
    for (const ChunkCase& c : cases) {
        SCOPED_TRACE(c.title);
        // The chunks stand between two known paragraphs, so the comparison also shows that their
        // content lands in the right place.
        std::string hostBody = paragraph("Before");
        // packageWith gives each relationship the id "rId" plus the part's name, and these
        // elements must use the same ids to find their parts.
        for (const auto& [name, unused] : c.chunks) hostBody += chunkElement("rId" + name);
        for (const std::string& name : c.missing) hostBody += chunkElement("rId" + name);
        hostBody += paragraph("After");
        // The cases share one block. Without this, warnings of the case before would still be
        // there, and a case that expects none would fail.
        disposeObject(block.warnings);
        inlineChunks(packageWith(hostBody, c.chunks, c.missing), c.budget);
        EXPECT_EQ(text(), c.text);
        // An expected warning need only occur somewhere in what was told, so a case may give just
        // the part that matters.
        if (c.warning.empty()) EXPECT_EQ(warnings(), "");
        else EXPECT_NE(warnings().find(c.warning), std::string::npos) << warnings();
        // The element has to go in every case, also when its document was left out with a warning.
        EXPECT_FALSE(holdsElementOrAttribute(body->children, "altChunk"));
        // Nothing of an embedded package's own ids is left to resolve against the host's relationships.
        for (const char* reference : {"drawing", "footnoteReference", "headerReference", "embed", "sectPr"})
            EXPECT_FALSE(holdsElementOrAttribute(body->children, reference)) << reference;
    }
}

// An embedded document keeps its direct formatting, and its styles join the host's where the host has none of
// that id; a cell whose one content was a chunk left out keeps a paragraph.
TEST_F(AltChunksTest, AnEmbeddedDocumentKeepsItsFormattingAndItsStylesJoinTheHosts) {
    testsupport::TemporaryFolder parts;
    // Quote has an id that the host will turn out to have too. Listed has no w:name, so it appears
    // as "(none)" below, and it names a list that belongs to the embedded package.
    const std::string styles =
        "<w:styles" + kNamespaces + "><w:style w:type=\"paragraph\" w:styleId=\"Quote\"><w:name w:val=\"Chunk quote\"/>"
        "</w:style><w:style w:type=\"paragraph\" w:styleId=\"Listed\"><w:pPr><w:numPr><w:numId w:val=\"4\"/></w:numPr>"
        "</w:pPr></w:style></w:styles>";
    const std::string chunk = zipBytes(
        parts, {{"word/document.xml",
                 mainPart("<w:p><w:pPr><w:pStyle w:val=\"Quote\"/></w:pPr><w:r><w:rPr><w:b/><w:color w:val=\"FF0000\"/>"
                          "</w:rPr><w:t>Bold</w:t></w:r></w:p>")},
                {"word/styles.xml", styles}});
    // The first chunk is the sole content of a table cell and is of a kind that is not read; the
    // second is the document with the styles.
    inlineChunks(packageWith("<w:tbl><w:tr><w:tc>" + chunkElement("rIdgone.rtf") + "</w:tc></w:tr></w:tbl>" +
                                 chunkElement("rIdchunk.docx"),
                             {{"chunk.docx", {kDocxType, chunk}}, {"gone.rtf", {"application/rtf", "{\\rtf1}"}}}));
    // The empty first line is the paragraph left in the cell, since WordprocessingML wants at
    // least one in every cell.
    EXPECT_EQ(text(), "\nBold");
    EXPECT_TRUE(holdsElementOrAttribute(body->children, "b"));
    EXPECT_TRUE(holdsElementOrAttribute(body->children, "color"));

    const std::string hostStyles = "<w:styles" + kNamespaces + "><w:style w:type=\"paragraph\" w:styleId=\"Quote\">"
                                   "<w:name w:val=\"Host quote\"/></w:style></w:styles>";
    // Gives one entry for each child of the sheet, so the length of the list also tells how many
    // styles there are. xmlGetProp returns a copy that the caller must free, which happens after
    // the string has taken its text.
    const auto namesOf = [](const xmlNode* sheet) {
        std::vector<std::string> names;
        for (const xmlNode* style = sheet->children; style != nullptr; style = style->next) {
            const xmlNode* name = xmlFindElement(style->children, "w", "name", 0);
            xmlChar* value = name != nullptr ? xmlGetProp(name, reinterpret_cast<const xmlChar*>("val")) : nullptr;
            names.push_back(value != nullptr ? reinterpret_cast<const char*>(value) : "(none)");
            xmlFree(value);
        }
        return names;
    };
    // A host without styles takes the embedded document's alone.
    const xmlNode* alone = chunks->stylesHostLacks();
    ASSERT_NE(alone, nullptr);
    // No host styles have been noted yet, so both embedded styles are lacking, in the order of
    // their sheet.
    EXPECT_EQ(namesOf(alone), (std::vector<std::string>{"Chunk quote", "(none)"}));

    // The host's style of an id holds; the embedded one's own id joins, without the list its style named.
    const PartDocument host(xmlReadMemory(hostStyles.data(), static_cast<int>(hostStyles.size()), nullptr, nullptr, 0));
    // The answer of stylesHostLacks depends on what has been noted before it is asked, so this has
    // to come first.
    chunks->noteHostStyles(xmlDocGetRootElement(host.get()));
    const xmlNode* lacked = chunks->stylesHostLacks();
    ASSERT_NE(lacked, nullptr);
    // Quote is gone because the ids match, although the names differ ("Host quote" and "Chunk
    // quote"); only Listed remains.
    EXPECT_EQ(namesOf(lacked), (std::vector<std::string>{"(none)"}));
    // List number 4 counts within the embedded package; kept, it would point to whatever list the
    // host has under 4.
    EXPECT_FALSE(holdsElementOrAttribute(lacked->children, "numPr"));
}

}  // namespace
