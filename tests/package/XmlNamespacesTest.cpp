// Elements and attributes match a reader's prefix by the namespace they are bound to: any prefix, or
// the default namespace, bound to a known URI matches; a prefix bound to a URI we do not know matches
// nothing, however the document spells it.
#include <gtest/gtest.h>

#include <string>

#include "package/xml/XmlElementSearch.h"
#include "package/xml/XmlNodeHelpers.h"
#include "tests/package/XmlDocument.h"

namespace {

using testsupport::XmlDocument;

struct NamespaceCase {
    const char* title;
    std::string xml;  // a root element whose "val" attribute lies in the root's own namespace
    const char* prefix;
    const char* name;
    bool matches;
};

const std::string kWord = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
const std::string kStrictWord = "http://purl.oclc.org/ooxml/wordprocessingml/main";
const std::string kWord2003 = "http://schemas.microsoft.com/office/word/2003/wordml";
const std::string kAnnotations = "http://schemas.microsoft.com/aml/2001/core";
const std::string kWordShapes = "http://schemas.microsoft.com/office/word/2010/wordprocessingShape";
const std::string kWordDrawing2010 = "http://schemas.microsoft.com/office/word/2010/wordprocessingDrawing";
const std::string kStrictDiagram = "http://purl.oclc.org/ooxml/drawingml/diagram";

TEST(XmlNamespaces, ANodeMatchesByItsNamespaceNeverByItsWrittenPrefix) {
    const NamespaceCase cases[] = {
        {"WordprocessingML under another prefix", "<x:document xmlns:x='" + kWord + "' x:val='1'/>", "w", "document",
         true},
        {"strict WordprocessingML as the default namespace",
         "<document xmlns='" + kStrictWord + "' xmlns:s='" + kStrictWord + "' s:val='1'/>", "w", "document", true},
        {"Word 2003 XML under another prefix", "<ns0:wordDocument xmlns:ns0='" + kWord2003 + "' ns0:val='1'/>", "w",
         "wordDocument", true},
        {"annotations under DrawingML's usual prefix", "<a:annotation xmlns:a='" + kAnnotations + "' a:val='1'/>",
         "aml", "annotation", true},
        {"... which does not make them DrawingML", "<a:annotation xmlns:a='" + kAnnotations + "' a:val='1'/>", "a",
         "annotation", false},
        {"a 2010 shape as the default namespace",
         "<txbx xmlns='" + kWordShapes + "' xmlns:s='" + kWordShapes + "' s:val='1'/>", "wps", "txbx", true},
        {"a 2010 relative size under another prefix", "<d:sizeRelH xmlns:d='" + kWordDrawing2010 + "' d:val='1'/>",
         "wp14", "sizeRelH", true},
        {"a strict diagram's part list under DrawingML's usual prefix",
         "<a:relIds xmlns:a='" + kStrictDiagram + "' a:val='1'/>", "dgm", "relIds", true},
        {"w:t bound to a namespace we do not know", "<w:t xmlns:w='urn:other' w:val='1'/>", "w", "t", false},
        {"w:t bound to VML's namespace", "<w:t xmlns:w='urn:schemas-microsoft-com:vml' w:val='1'/>", "w", "t", false},
        {"... which is VML", "<w:t xmlns:w='urn:schemas-microsoft-com:vml' w:val='1'/>", "v", "t", true},
        {"an unknown default namespace", "<t xmlns='urn:other' val='1'/>", "w", "t", false},
        {"no namespace at all", "<t val='1'/>", "w", "t", false},
    };
    for (const NamespaceCase& item : cases) {
        SCOPED_TRACE(item.title);
        XmlDocument d(item.xml);
        ASSERT_NE(d.root(), nullptr);
        EXPECT_EQ(xmlIsElementNamed(d.root(), item.prefix, item.name), item.matches ? 1 : 0);
        xmlChar* value = xmlGetAttrNs(d.root(), item.prefix, "val");
        EXPECT_EQ(value != nullptr, item.matches);
        xmlFree(value);
        // Without a prefix any namespace, known or not, matches.
        EXPECT_EQ(xmlIsElementNamed(d.root(), nullptr, item.name), 1);
    }
}

}  // namespace
