// The space directive goes from the elements that hold a run's text, and only the directive: every other
// attribute, and the directive of any other element, stays.
#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <memory>
#include <string>

#include "import/wordml/text/TextSpaceDirective.h"
#include "tests/support/SerializedXml.h"

namespace {

using DocumentHolder = std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)>;

std::string afterDrop(const std::string& element) {
    const std::string text =
        "<w:r xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
        "xmlns:m=\"http://schemas.openxmlformats.org/officeDocument/2006/math\" xmlns:x=\"urn:x\">" + element + "</w:r>";
    const DocumentHolder document(xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr, 0),
                                  &xmlFreeDoc);
    xmlNode* child = xmlDocGetRootElement(document.get())->children;
    dropTextSpaceDirective(child);
    return testsupport::serializedXml(child);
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
        // Not run text, or not the directive: as it was.
        {"<w:p xml:space=\"preserve\"/>", "<w:p xml:space=\"preserve\"/>"},
        {"<x:t xml:space=\"preserve\"/>", "<x:t xml:space=\"preserve\"/>"},
        {"<w:t w:space=\"preserve\" x:space=\"1\">y</w:t>", "<w:t w:space=\"preserve\" x:space=\"1\">y</w:t>"},
        {"<w:t>plain</w:t>", "<w:t>plain</w:t>"},
    };
    for (const Case& c : cases) EXPECT_EQ(afterDrop(c.element), c.kept) << c.element;
}

}  // namespace
