// A skip, its names looked up in the read's dictionary, leaves out exactly the attributes it names and
// builds every other one.
#include <gtest/gtest.h>

#include <string>

#include "package/xml/StoppableXmlRead.h"
#include "package/xml/XmlAttributeSkip.h"
#include "tests/support/OwnedXmlDocument.h"
#include "tests/support/SerializedXml.h"

namespace {

using Document = testsupport::OwnedXmlDocument;

bool isSecondLevel(const xmlChar* element, const xmlChar*) {
    return xmlStrEqual(element, reinterpret_cast<const xmlChar*>("b")) != 0;
}

std::string readWith(const std::string& body, const XmlAttributeSkip& skip) {
    const std::string text = "<a xmlns:x=\"urn:x\" xmlns:y=\"urn:y\">" + body + "</a>";
    const Document document(readXmlTellingElementEnds(text.data(), static_cast<int>(text.size()), nullptr,
                                                      testsupport::kQuietXmlOptions, nullptr, {}, skip));
    if (document == nullptr) return "(not read)";
    return testsupport::serializedXml(xmlDocGetRootElement(document.get())->children);
}

TEST(XmlAttributeSkipTest, EachKindLeavesOutWhatItNamesAlone) {
    const XmlAttributeSkip allButTwo = XmlAttributeSkip::allBut({"val", "styleId"});
    const XmlAttributeSkip oneOnB = XmlAttributeSkip::one("k", "urn:x", isSecondLevel);
    const struct {
        const XmlAttributeSkip* skip;
        const char* body;
        const char* kept;
    } cases[] = {
        {&allButTwo, "<b val=\"1\" other=\"2\" x:val=\"3\" styleId=\"s\"/>", "<b val=\"1\" x:val=\"3\" styleId=\"s\"/>"},
        {&allButTwo, "<b Val=\"1\" vals=\"2\"/>", "<b/>"},  // names compared exactly
        {&oneOnB, "<b x:k=\"1\" y:k=\"2\" k=\"3\" x:kk=\"4\"/>", "<b y:k=\"2\" k=\"3\" x:kk=\"4\"/>"},
        {&oneOnB, "<c x:k=\"1\"/>", "<c x:k=\"1\"/>"},  // not an element the skip is for
        {&oneOnB, "<b x:k=\"1\"><b x:k=\"2\" z=\"3\"/></b>", "<b><b z=\"3\"/></b>"},
    };
    for (const auto& c : cases) EXPECT_EQ(readWith(c.body, *c.skip), c.kept) << c.body;
}

TEST(XmlAttributeSkipTest, NoSkipBuildsEveryAttribute) {
    EXPECT_FALSE(XmlAttributeSkip{});
    EXPECT_FALSE(XmlAttributeSkip::one(nullptr, nullptr, isSecondLevel));
    EXPECT_EQ(readWith("<b val=\"1\" x:k=\"2\"/>", XmlAttributeSkip{}), "<b val=\"1\" x:k=\"2\"/>");
    // A skip asked to keep more names than it holds keeps every attribute rather than losing one it should keep.
    const XmlAttributeSkip tooMany = XmlAttributeSkip::allBut({"a", "b", "c", "d", "e"});
    EXPECT_FALSE(tooMany);
    EXPECT_EQ(readWith("<b e=\"1\" z=\"2\"/>", tooMany), "<b e=\"1\" z=\"2\"/>");
}

}  // namespace
