// A text read in pieces on several threads gives the tree the single parse gives, node for node (names,
// namespaces, attributes, text, the numbers of names, lines, names held in the document's dictionary
// where the single parse holds them there, and texts in room fitted to them as the single parse fits
// them), tells its elements in the same order, and frees alike; a text that is not to be cut, or whose
// pieces fail, is read whole and refused or failed as the single parse refuses or fails it. The sanitizer build sees a node freed twice or left behind.
#include <gtest/gtest.h>
// The parser's header first: the dictionary's header leans on the types it declares.
#include <libxml/parser.h>
#include <libxml/dict.h>
#include <libxml/xmlerror.h>

#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/CFail.h"
#include "foundation/FailureCode.h"
#include "foundation/StopPoll.h"
#include "package/xml/ElementNameCensus.h"
#include "package/xml/StoppableXmlRead.h"
#include "package/xml/XmlAttributeSkip.h"
#include "platform/process/Heap.h"
#include "tests/support/EveryPollAsks.h"
#include "tests/support/OwnedXmlDocument.h"

namespace {

using Document = testsupport::OwnedXmlDocument;
using testsupport::kQuietXmlOptions;

constexpr std::size_t kPieces = 4;

std::string text(const xmlChar* value) {
    return value != nullptr ? reinterpret_cast<const char*>(value) : "(null)";
}

// The first difference between two trees, told as a path and what differs; empty when there is none.
class TreeComparison {
public:
    TreeComparison(const xmlDoc* whole, const xmlDoc* pieced) : whole(whole), pieced(pieced) {}

    std::string differences() {
        compareList(whole->children, pieced->children, pieced == nullptr ? nullptr : (xmlNode*)pieced, "");
        return found.str();
    }

private:
    bool dictionaryHolds(const xmlDoc* document, const xmlChar* name) const {
        return document->dict != nullptr && name != nullptr && xmlDictOwns(document->dict, name) == 1;
    }

    void differ(const std::string& path, const std::string& what) {
        if (found.tellp() == 0) found << path << ": " << what;
    }

    void compareNamespace(const xmlNode* node, const xmlNs* one, const xmlNs* other, const std::string& path) {
        if ((one == nullptr) != (other == nullptr)) return differ(path, "a namespace on one side only");
        if (one == nullptr) return;
        if (text(one->prefix) != text(other->prefix) || text(one->href) != text(other->href))
            differ(path, "namespace " + text(one->href) + " against " + text(other->href));
        // The namespace is the tree's own, as a search from the node finds it.
        if (xmlSearchNs(const_cast<xmlDoc*>(pieced), const_cast<xmlNode*>(node), other->prefix) != other)
            differ(path, "a namespace its search does not find");
    }

    void compareNode(const xmlNode* one, const xmlNode* other, const xmlNode* parent, const std::string& path) {
        if (one->type != other->type) return differ(path, "node kinds differ");
        if (other->doc != pieced || other->parent != parent) return differ(path, "not linked into the tree");
        if (text(one->name) != text(other->name)) differ(path, "name " + text(one->name) + " against " + text(other->name));
        if (dictionaryHolds(whole, one->name) != dictionaryHolds(pieced, other->name))
            differ(path, "name held in the dictionary on one side only");
        if (one->extra != other->extra) differ(path, "extra " + std::to_string(one->extra) + " against " + std::to_string(other->extra));
        if (one->line != other->line) differ(path, "line " + std::to_string(one->line) + " against " + std::to_string(other->line));
        if (one->type == XML_ELEMENT_NODE) {
            compareNamespace(other, one->ns, other->ns, path);
            compareDeclarations(one->nsDef, other->nsDef, path);
            compareAttributes(one, other, path);
        } else {
            const bool compact = one->content == reinterpret_cast<const xmlChar*>(&one->properties);
            if (text(one->content) != text(other->content)) differ(path, "content differs");
            if (compact != (other->content == reinterpret_cast<const xmlChar*>(&other->properties)) ||
                (!compact && dictionaryHolds(whole, one->content) != dictionaryHolds(pieced, other->content)))
                differ(path, "content held otherwise");
            else if (!compact && !dictionaryHolds(whole, one->content))
                compareRoom(one->content, other->content, path);
        }
        compareList(one->children, other->children, other, path + "/" + text(one->name));
    }

    // A text the parser joined from pieces is fitted to its length once its element ends: room left
    // unfitted on one side (double the text, at worst) shows past the heap's rounding.
    void compareRoom(xmlChar* one, xmlChar* other, const std::string& path) {
        constexpr std::size_t kHeapRounding = 32;
        const std::size_t room = platform::plainBlockBytes(one);
        const std::size_t otherRoom = platform::plainBlockBytes(other);
        if (otherRoom > room + kHeapRounding || room > otherRoom + kHeapRounding)
            differ(path, "text room " + std::to_string(room) + " against " + std::to_string(otherRoom));
    }

    void compareDeclarations(const xmlNs* one, const xmlNs* other, const std::string& path) {
        for (; one != nullptr && other != nullptr; one = one->next, other = other->next) {
            if (text(one->prefix) != text(other->prefix) || text(one->href) != text(other->href))
                differ(path, "declarations differ");
        }
        if (one != other) differ(path, "declarations on one side only");
    }

    void compareAttributes(const xmlNode* one, const xmlNode* other, const std::string& path) {
        const xmlAttr* mine = one->properties;
        const xmlAttr* theirs = other->properties;
        for (; mine != nullptr && theirs != nullptr; mine = mine->next, theirs = theirs->next) {
            const std::string at = path + "@" + text(mine->name);
            if (theirs->doc != pieced || theirs->parent != other) differ(at, "attribute not linked");
            if (text(mine->name) != text(theirs->name)) differ(at, "attribute name differs");
            if (dictionaryHolds(whole, mine->name) != dictionaryHolds(pieced, theirs->name))
                differ(at, "attribute name held in the dictionary on one side only");
            compareNamespace(other, mine->ns, theirs->ns, at);
            compareList(mine->children, theirs->children, reinterpret_cast<const xmlNode*>(theirs), at);
        }
        if (mine != nullptr || theirs != nullptr) differ(path, "attributes on one side only");
    }

    void compareList(const xmlNode* one, const xmlNode* other, const xmlNode* parent, const std::string& path) {
        const xmlNode* previous = nullptr;
        for (; one != nullptr && other != nullptr; one = one->next, other = other->next) {
            if (other->prev != previous) differ(path, "a broken sibling link");
            compareNode(one, other, parent, path);
            previous = other;
        }
        if (one != nullptr || other != nullptr) differ(path, "children on one side only");
        if (parent != nullptr && parent->type != XML_ATTRIBUTE_NODE && parent->last != previous)
            differ(path, "the last child is not the parent's last");
    }

    const xmlDoc* whole;
    const xmlDoc* pieced;
    std::ostringstream found;
};

struct Read {
    Document document;
    bool inPieces = false;
    XmlReadRefusal refusal;
    std::vector<std::string> told;  // each element's name and number, in the order told
};

Read readIn(const std::string& xml, std::size_t pieces, XmlAttributeSkip skip = {}) {
    Read read;
    const XmlPiecedRead made = readXmlTellingElementEndsInPieces(
        xml.data(), static_cast<int>(xml.size()), "part.xml", kQuietXmlOptions, &read.refusal,
        [&read](xmlNode* element) { read.told.push_back(text(element->name) + ":" + std::to_string(element->extra)); },
        skip, pieces);
    read.document.reset(made.document);
    read.inPieces = made.inPieces;
    return read;
}

std::string repeated(const std::string& child, int times) {
    std::string made;
    for (int n = 0; n < times; ++n) made += child;
    return made;
}

const std::string kRoot = "<w:document xmlns:w=\"urn:w\" xmlns:r=\"urn:r\">";

std::string documentWith(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n" + kRoot + "\n<w:body>\n" + body +
           "</w:body>\n</w:document>\n";
}

std::string paragraphs(int count) {
    std::string made;
    for (int n = 0; n < count; ++n)
        made += "<w:p><w:r w:rsid=\"00A1\"><w:t>Paragraph " + std::to_string(n) + "</w:t></w:r></w:p>\n";
    return made;
}

struct PiecedCase {
    const char* title;
    std::string xml;
};

TEST(XmlPieceParses, UnusualTextsReadInPiecesGiveTheTreeOfTheSingleParse) {
    const std::string nestedTable =
        "<w:tbl><w:tr><w:tc><w:tbl><w:tr><w:tc><w:p><w:r><w:t>inner</w:t></w:r></w:p></w:tc></w:tr></w:tbl>"
        "</w:tc></w:tr></w:tbl>\n";
    const PiecedCase cases[] = {
        {"plain paragraphs", documentWith(paragraphs(60))},
        {"comments, CDATA and instructions holding markup",
         documentWith(repeated("<!-- <w:p> </w:body> -->\n<w:p><w:r><w:t><![CDATA[</w:body><w:p a='>'>]]></w:t></w:r></w:p>"
                               "<?mark </w:body><w:p>?>\n",
                               30))},
        {"'>' and quotes in attribute values",
         documentWith(repeated("<w:p w:a=\"x>y\" w:b='say \"/p>\"' r:c=\"&gt;&lt;&amp;\"><w:r/></w:p>", 40))},
        {"many tiny children", documentWith(repeated("<w:p/>", 3000))},
        {"nested tables", documentWith(repeated(nestedTable, 40))},
        {"mixed scripts over many lines",
         documentWith(repeated("<w:p><w:t>Съешь же ещё\nэтих мягких</w:t><w:t>中文字符，汉字。</w:t>"
                               "<w:t>\xD8\xB9\xD8\xB1\xD8\xA8\xD9\x8A\r\n</w:t></w:p>\n",
                               40))},
        {"namespaces declared on the body, in the pieces and by default",
         "<w:document xmlns:w=\"urn:w\"><w:body xmlns:x=\"urn:x\" xmlns=\"urn:default\">" +
             repeated("<x:a xmlns:y=\"urn:y\" y:at=\"1\"><y:b><plain/></y:b></x:a><w:t xml:space=\"preserve\"> </w:t>"
                      "<w:p xmlns:w=\"urn:other\"><w:t/></w:p>",
                      40) +
             "</w:body></w:document>"},
        {"short and blank texts, which the parser keeps in its dictionary",
         documentWith(repeated("<w:p><w:t>ab</w:t>  <w:t w:v=\"12\">  </w:t>\t<w:t>x</w:t></w:p>", 50))},
        {"elements beside the body, before it and after it",
         "<w:document xmlns:w=\"urn:w\"><w:background w:color=\"FFFFFF\"/><w:body>" + paragraphs(50) +
             "</w:body><w:body>" + paragraphs(3) + "</w:body><!-- after --></w:document>"},
        {"a byte order mark and text after the root", "\xEF\xBB\xBF" + documentWith(paragraphs(40)) + "<!-- end -->\n"},
        {"an empty body, cut where it starts among the root's children", documentWith("")},
        {"a part whose many items are the root's own children",
         "<?xml version=\"1.0\"?>\n<w:footnotes xmlns:w=\"urn:w\">\n" +
             repeated("<w:footnote w:id=\"3\"><w:p><w:r><w:t>a note</w:t></w:r></w:p></w:footnote>\n", 60) +
             "</w:footnotes>"},
        {"long texts, joined by the parser from pieces of a few hundred bytes",
         documentWith(repeated("<w:p><w:r><w:t>" + repeated("\xE4\xB8\xAD\xE6\x96\x87 text ", 90) + "</w:t></w:r></w:p>\n", 40))},
        {"a large child among small ones",
         documentWith(paragraphs(5) + "<w:p>" + paragraphs(200) + "</w:p>" + paragraphs(5))},
    };
    for (const PiecedCase& one : cases) {
        SCOPED_TRACE(one.title);
        const Read whole = readIn(one.xml, 1);
        const Read pieced = readIn(one.xml, kPieces);
        ASSERT_NE(whole.document, nullptr);
        ASSERT_NE(pieced.document, nullptr);
        EXPECT_FALSE(whole.inPieces);
        EXPECT_TRUE(pieced.inPieces) << "the text was cut";
        EXPECT_EQ(TreeComparison(whole.document.get(), pieced.document.get()).differences(), "");
        EXPECT_EQ(pieced.told, whole.told) << "every element told once, in the order its end tag comes";
    }
}

TEST(XmlPieceParses, SkippedAttributesAndTheirMarksAreAsTheSingleParseLeavesThem) {
    const XmlAttributeSkip skip = XmlAttributeSkip::one(
        "space", reinterpret_cast<const char*>(XML_XML_NAMESPACE),
        [](const xmlChar* element, const xmlChar*) { return xmlStrEqual(element, BAD_CAST "t") != 0; });
    const std::string xml = documentWith(
        repeated("<w:p xml:space=\"preserve\"><w:t xml:space=\"preserve\"> a </w:t><w:t xml:space=\"default\"/></w:p>", 60));
    const Read whole = readIn(xml, 1, skip);
    const Read pieced = readIn(xml, kPieces, skip);
    ASSERT_NE(pieced.document, nullptr);
    EXPECT_TRUE(pieced.inPieces);
    EXPECT_EQ(TreeComparison(whole.document.get(), pieced.document.get()).differences(), "");
}

// A text that offers no place to cut, or one the cutting walk leaves to the parser, is read whole.
TEST(XmlPieceParses, TextsNotToBeCutAreReadWhole) {
    const PiecedCase cases[] = {
        {"an empty-element body", kRoot + "<w:body/></w:document>"},
        {"one huge child", documentWith("<w:p>" + paragraphs(200) + "</w:p>")},
        {"a document type", "<!DOCTYPE w:document>" + documentWith(paragraphs(40))},
        {"a root alone", "<root>" + repeated("text ", 400) + "</root>"},
    };
    for (const PiecedCase& one : cases) {
        SCOPED_TRACE(one.title);
        const Read whole = readIn(one.xml, 1);
        const Read pieced = readIn(one.xml, kPieces);
        EXPECT_FALSE(pieced.inPieces);
        ASSERT_EQ(pieced.document == nullptr, whole.document == nullptr);
        if (whole.document != nullptr) {
            EXPECT_EQ(TreeComparison(whole.document.get(), pieced.document.get()).differences(), "");
        }
    }
}

// What the library tells about a read in pieces that fails, heard by a capture in force.
struct HeardErrors {
    std::vector<std::string> messages;
    static void hear(void* context, xmlErrorPtr error) {
        static_cast<HeardErrors*>(context)->messages.push_back(std::to_string(error->line) + " " + text(BAD_CAST error->message));
    }
};

// A fault or a refusal in any piece, or in the text around them, is told as the single parse tells it:
// the same document or none, the same refusal, and the same errors heard once each.
TEST(XmlPieceParses, FaultsAnywhereAreToldAsTheSingleParseTellsThem) {
    const std::string many = paragraphs(40);
    const std::string tooManyAttributes = [] {
        std::string tag = "<w:p";
        for (int n = 0; n < 1100; ++n) tag += " a" + std::to_string(n) + "=\"1\"";
        return tag + "/>";
    }();
    const PiecedCase cases[] = {
        {"a mismatched end tag in the last piece", documentWith(many + "<w:p><w:r></w:p></w:r>" + paragraphs(2))},
        {"a fault in the first piece", documentWith("<w:p><w:t>a</w:p>" + many)},
        {"a fault after the body", kRoot + "<w:body>" + many + "</w:body><w:x></w:y></w:document>"},
        {"an entity in a later piece", documentWith(many + "<w:p>&undeclared;</w:p>" + paragraphs(2))},
        {"too many attributes in a later piece", documentWith(many + tooManyAttributes + paragraphs(2))},
        {"an undeclared prefix, well-formed but an error", documentWith(many + "<q:p/>" + paragraphs(2))},
        {"a NUL inside a piece", documentWith(many + std::string("<w:p>\0</w:p>", 12) + paragraphs(2))},
    };
    for (const PiecedCase& one : cases) {
        SCOPED_TRACE(one.title);
        HeardErrors heardWhole;
        HeardErrors heardPieced;
        xmlSetStructuredErrorFunc(&heardWhole, &HeardErrors::hear);
        const Read whole = readIn(one.xml, 1);
        xmlSetStructuredErrorFunc(&heardPieced, &HeardErrors::hear);
        const Read pieced = readIn(one.xml, kPieces);
        xmlSetStructuredErrorFunc(nullptr, nullptr);
        EXPECT_FALSE(pieced.inPieces);
        EXPECT_EQ(pieced.document == nullptr, whole.document == nullptr);
        EXPECT_EQ(pieced.refusal.kind, whole.refusal.kind);
        EXPECT_EQ(pieced.refusal.line, whole.refusal.line);
        EXPECT_EQ(heardPieced.messages, heardWhole.messages);
        if (whole.document != nullptr && pieced.document != nullptr) {
            EXPECT_EQ(TreeComparison(whole.document.get(), pieced.document.get()).differences(), "");
        }
    }
}

// Stop asked for at any point of a read in pieces (its first piece, the wait for the others) ends it with
// kStopQuietly, every piece ended and freed.
TEST(XmlPieceParses, StopEndsEveryPiece) {
    const testsupport::EveryPollAsks everyPollAsks;
    const std::string xml = documentWith(paragraphs(20000));
    for (const int stopAtAsk : {1, 2, 5, 20}) {
        SCOPED_TRACE(stopAtAsk);
        int asked = 0;
        const StopPollScope scope([&] { return ++asked >= stopAtAsk; });
        try {
            readIn(xml, kPieces);
            ADD_FAILURE() << "the read was not stopped";
        } catch (const CFail& failure) {
            EXPECT_EQ(failure.error, result::kStopQuietly);
        }
    }
}

// A read that asks for a census of every name and to be told of a few elements only, as the main part's
// reader asks, taking each paragraph's section out of the tree as it is told of it.
struct AskingRead {
    Read read;
    ElementNameCensus census;
};

void readAsking(const std::string& xml, std::size_t pieces, AskingRead& asking) {
    static constexpr const char* kTold[] = {"sectPr", "pPr"};
    XmlElementEnd end = [&asking](xmlNode* element) {
        asking.read.told.push_back(text(element->name) + ":" + std::to_string(element->line));
        if (xmlStrcasecmp(element->name, BAD_CAST "sectPr") == 0 && xmlStrEqual(element->parent->name, BAD_CAST "pPr")) {
            xmlUnlinkNode(element);
            xmlFreeNode(element);
        }
    };
    end.toldNames = kTold;
    end.census = &asking.census;
    const XmlPiecedRead made = readXmlTellingElementEndsInPieces(xml.data(), static_cast<int>(xml.size()), "part.xml",
                                                                 kQuietXmlOptions, nullptr, end, {}, pieces);
    asking.read.document.reset(made.document);
    asking.read.inPieces = made.inPieces;
}

// The pieces' elements are noted and gathered on their threads, the rest on the caller's: together they
// are told in the order and noted as the single parse tells and notes them.
TEST(XmlPieceParses, ACensusAndTheElementsAskedForAreAsTheSingleParseGivesThem) {
    std::string sections;
    for (int n = 0; n < 80; ++n) {
        if (n == 3) sections += "<w:p><w:pPr><w:SECTPR/></w:pPr></w:p>\n";  // the name rule: any letter case
        if (n == 75) sections += "<w:p><r:lateOnly r:lateAttr=\"1\"/></w:p>\n";
        if (n % 8 == 0)
            sections += "<w:p><w:pPr><w:jc/><w:sectPr w:rsidR=\"" + std::to_string(n) +
                        "\"><w:pgSz w:w=\"12240\"/></w:sectPr></w:pPr><w:r><w:t>end</w:t></w:r></w:p>\n";
        else
            sections += paragraphs(1);
    }
    std::string manyNames;
    for (int n = 0; n < 6000; ++n) manyNames += "<w:e" + std::to_string(n) + "/>\n";
    struct Case {
        const char* title;
        std::string xml;
        bool nameRuledOut;  // "drawing", which no case holds
    };
    const Case cases[] = {
        {"sections in every piece", documentWith(sections + "<w:sectPr><w:pgSz/></w:sectPr>\n"), true},
        {"sections only after the pieces", kRoot + "<w:body>" + paragraphs(80) + "</w:body><w:sectPr/></w:document>", true},
        {"more names over the pieces than a census keeps", documentWith(manyNames), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        AskingRead whole;
        readAsking(c.xml, 1, whole);
        AskingRead pieced;
        readAsking(c.xml, kPieces, pieced);
        ASSERT_NE(pieced.read.document, nullptr);
        EXPECT_TRUE(pieced.read.inPieces);
        EXPECT_EQ(TreeComparison(whole.read.document.get(), pieced.read.document.get()).differences(), "");
        EXPECT_EQ(pieced.read.told, whole.read.told);
        const xmlNode* wholeRoot = xmlDocGetRootElement(whole.read.document.get());
        const xmlNode* piecedRoot = xmlDocGetRootElement(pieced.read.document.get());
        for (const char* name : {"sectPr", "pPr", "pgSz", "lateOnly", "e5999", "drawing", "body", "document"}) {
            EXPECT_EQ(pieced.census.rulesOutElement(piecedRoot, name), whole.census.rulesOutElement(wholeRoot, name))
                << name;
        }
        for (const char* name : {"lateAttr", "rsidR", "author"}) {
            EXPECT_EQ(pieced.census.rulesOutAttribute(piecedRoot, name),
                      whole.census.rulesOutAttribute(wholeRoot, name))
                << name;
        }
        EXPECT_EQ(pieced.census.rulesOutElement(piecedRoot, "drawing"), c.nameRuledOut);
        EXPECT_FALSE(pieced.census.rulesOutElement(piecedRoot, "document"));
    }
    // The asked elements alone are told, the one spelled in capitals among them.
    AskingRead first;
    readAsking(cases[0].xml, kPieces, first);
    const std::vector<std::string>& told = first.read.told;
    // w:SECTPR and its w:pPr, ten paragraphs' section and properties, the body's own section.
    ASSERT_EQ(told.size(), 2u + 2u * 10u + 1u);
    EXPECT_EQ(told[2].substr(0, 7), "SECTPR:");  // after the first paragraph's section and properties
    EXPECT_EQ(told.back().substr(0, 7), "sectPr:");
    EXPECT_TRUE(first.census.rulesOutAttribute(xmlDocGetRootElement(first.read.document.get()), "author"));
}

// What telling an element raises ends the read in pieces, the tree freed, and comes out of it.
TEST(XmlPieceParses, WhatTheTellingRaisesComesOut) {
    const std::string xml = documentWith(paragraphs(60));
    int told = 0;
    EXPECT_THROW(readXmlTellingElementEndsInPieces(xml.data(), static_cast<int>(xml.size()), nullptr, kQuietXmlOptions,
                                                   nullptr,
                                                   [&told](xmlNode*) {
                                                       if (++told == 100) throw std::runtime_error("enough");
                                                   },
                                                   {}, kPieces),
                 std::runtime_error);
    EXPECT_EQ(told, 100);
}

}  // namespace
