// The space directive of the elements that hold a run's text is never built, and only the directive: every
// other attribute, and the directive of any other element, is read.
#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <memory>
#include <string>

#include "import/wordml/text/TextSpaceDirective.h"
#include "package/xml/StoppableXmlRead.h"
#include "tests/support/SerializedXml.h"

namespace {

using DocumentHolder = std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)>;

std::string afterDrop(const std::string& element) {
    const std::string text =
        "<w:r xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
        "xmlns:m=\"http://schemas.openxmlformats.org/officeDocument/2006/math\" xmlns:x=\"urn:x\">" + element + "</w:r>";
    const DocumentHolder document(readXmlTellingElementEnds(text.data(), static_cast<int>(text.size()), nullptr, 0,
                                                            nullptr, {}, textSpaceDirective()),
                                  &xmlFreeDoc);
    if (document == nullptr) return "(not read)";
    return testsupport::serializedXml(xmlDocGetRootElement(document.get())->children);
}

TEST(TextSpaceDirectiveTest, OnlyTheDirectiveOfRunTextGoes) {
    struct Case {
        const char* element;
        const char* kept;
    };
    const Case cases[] = {
        {"<w:t xml:space=\"preserve\"> two  spaces </w:t>", "<w:t> two  spaces </w:t>"},
        {"<w:instrText xml:space=\"preserve\"> PAGE </w:instrText>", "<w:instrText> PAGE </w:instrText>"},
        {"<w:delText xml:space=\"preserve\" w:id=\"3\">x</w:delText>", "<w:delText w:id=\"3\">x</w:delText>"},
        {"<w:delInstrText xml:space=\"default\"/>", "<w:delInstrText/>"},
        {"<m:t xml:space=\"preserve\">a</m:t>", "<m:t>a</m:t>"},
        // Between other attributes, and under the readers' name rule.
        {"<w:t w:a=\"1\" xml:space=\"preserve\" w:b=\"2\">z</w:t>", "<w:t w:a=\"1\" w:b=\"2\">z</w:t>"},
        {"<w:T xml:space=\"preserve\">z</w:T>", "<w:T>z</w:T>"},
        // Not run text, or not the directive: as it was.
        {"<w:p xml:space=\"preserve\"/>", "<w:p xml:space=\"preserve\"/>"},
        {"<x:t xml:space=\"preserve\"/>", "<x:t xml:space=\"preserve\"/>"},
        {"<w:t w:space=\"preserve\" x:space=\"1\">y</w:t>", "<w:t w:space=\"preserve\" x:space=\"1\">y</w:t>"},
        {"<w:t>plain</w:t>", "<w:t>plain</w:t>"},
        {"<w:p><w:t xml:space=\"preserve\">inner</w:t></w:p>", "<w:p><w:t>inner</w:t></w:p>"},
    };
    for (const Case& c : cases) EXPECT_EQ(afterDrop(c.element), c.kept) << c.element;
}

// The directive leaves a mark of what it says, so a reader still knows; read without the skip, the
// attribute itself tells the same. The nearest element that says anything decides: a document may say
// it once at its root.
TEST(TextSpaceDirectiveTest, ADroppedDirectiveStillTellsWhetherSpacesAreKept) {
    const struct {
        const char* run;  // attributes of the run, the run text's parent
        const char* element;
        bool keeps;
    } cases[] = {
        {"", "<w:t xml:space=\"preserve\"> a </w:t>", true},
        {"", "<w:t w:a=\"1\" xml:space=\"preserve\"> a </w:t>", true},
        {"", "<w:t xml:space=\"default\"> a </w:t>", false},
        {"", "<w:t xml:space=\"preserved\"> a </w:t>", false},
        {"", "<w:t> a </w:t>", false},
        {"", "<w:t w:space=\"preserve\"> a </w:t>", false},
        {" xml:space=\"preserve\"", "<w:t> a </w:t>", true},
        {" xml:space=\"preserve\"", "<w:t xml:space=\"default\"> a </w:t>", false},
        {" xml:space=\"preserve\"", "<w:t xml:space=\"sometimes\"> a </w:t>", true},
        {" xml:space=\"default\"", "<w:t xml:space=\"preserve\"> a </w:t>", true},
    };
    for (const auto& c : cases) {
        const std::string text = "<w:r xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"" +
                                 std::string(c.run) + ">" + c.element + "</w:r>";
        for (const XmlAttributeSkip& skip : {textSpaceDirective(), XmlAttributeSkip{}}) {
            const DocumentHolder document(readXmlTellingElementEnds(text.data(), static_cast<int>(text.size()), nullptr,
                                                                    0, nullptr, {}, skip),
                                          &xmlFreeDoc);
            ASSERT_NE(document, nullptr);
            const xmlNode* element = xmlDocGetRootElement(document.get())->children;
            EXPECT_EQ(xmlKeepsSpaces(element), c.keeps)
                << c.run << " " << c.element << (skip ? " (skipped)" : "");
        }
    }
}

}  // namespace
