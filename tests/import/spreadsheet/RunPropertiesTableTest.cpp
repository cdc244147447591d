// The run properties of the shared strings, each kept once: what the font reader makes of a kept copy is
// what it makes of the properties as written, over whatever font the cell showing the run has, and
// properties are one exactly when the font reader cannot tell them apart by what it reads.
#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <string>

#include "import/spreadsheet/RunPropertiesTable.h"
#include "import/spreadsheet/styles/CFont.h"
#include "tests/import/spreadsheet/SharedStringsRead.h"
#include "tests/support/OwnedXmlDocument.h"

namespace {

using sharedstringstest::kSpreadsheetNamespace;

// The "rPr" of a part that holds the properties written; the document holds it.
const xmlNode* propertiesOf(testsupport::OwnedXmlDocument& document, const std::string& written) {
    const std::string part = "<sst xmlns=\"" + kSpreadsheetNamespace + "\" xmlns:x=\"" + kSpreadsheetNamespace + "\" xmlns:o=\"urn:other\">" + written + "</sst>";
    document.reset(xmlReadMemory(part.data(), static_cast<int>(part.size()), nullptr, nullptr, testsupport::kQuietXmlOptions));
    EXPECT_NE(document, nullptr);
    return document != nullptr ? xmlFirstElementChild(xmlDocGetRootElement(document.get())) : nullptr;
}

bool sameFont(const CFont& a, const CFont& b) {
    return a.name == b.name && a.charset == b.charset && a.family == b.family && a.bold == b.bold &&
           a.italic == b.italic && a.strike == b.strike && a.outline == b.outline && a.shadow == b.shadow &&
           a.condense == b.condense && a.extend == b.extend && a.color.red == b.color.red &&
           a.color.green == b.color.green && a.color.blue == b.color.blue && a.size == b.size &&
           a.underline == b.underline && a.vertAlign == b.vertAlign && a.scheme == b.scheme;
}

TEST(RunPropertiesTable, AKeptCopyReadsAsTheWrittenPropertiesOverAnyFont) {
    const char* const written[] = {
        ("<rPr><i/><b val=\"0\"/><sz val=\"9\"/><rFont val=\"Arial\"/><family val=\"2\"/><charset val=\"128\"/>"
         "<u val=\"double\"/><vertAlign val=\"subscript\"/><scheme val=\"minor\"/><strike/><outline val=\"1\"/></rPr>"),
        // A tint lightens whatever colour the font has; a colour of its own first, then tinted.
        "<rPr><color tint=\"0.5\"/></rPr>",
        "<rPr><color rgb=\"FF3366CC\" tint=\"-0.25\"/><color indexed=\"10\"/></rPr>",
        // Elements in any namespace, a later element over an earlier one, an attribute of another namespace.
        "<x:rPr><x:b/><o:i/><b val=\"false\"/><sz o:val=\"30\" val=\"8\"/></x:rPr>",
        "<rPr><sz val=\"\"/><rFont/><!-- a note --><extend>text</extend></rPr>",
    };
    CFont plain;
    CFont boldRed;
    boldRed.bold = true;
    boldRed.size = 140;
    boldRed.color = RGBColor{65535, 0, 0};
    boldRed.name = "Calibri";
    RunPropertiesTable table;
    for (const char* properties : written) {
        SCOPED_TRACE(properties);
        testsupport::OwnedXmlDocument document;
        const xmlNode* element = propertiesOf(document, properties);
        ASSERT_NE(element, nullptr);
        const xmlNode* kept = table.at(table.numberOf(element));
        ASSERT_NE(kept, nullptr);
        for (const CFont& cellFont : {plain, boldRed}) {
            CFont fromWritten = cellFont;
            fromWritten.read(element);
            CFont fromKept = cellFont;
            fromKept.read(kept);
            EXPECT_TRUE(sameFont(fromWritten, fromKept));
        }
    }
    EXPECT_EQ(table.at(static_cast<std::uint32_t>(std::size(written))), nullptr) << "a number not given out";
}

TEST(RunPropertiesTable, PropertiesAreOneWhenTheyHoldTheSameElementsAndAttributesInOrder) {
    const struct {
        const char* title;
        const char* first;
        const char* second;
        bool one;
    } cases[] = {
        {"written alike", "<rPr><b/><sz val=\"11\"/></rPr>", "<rPr><b/><sz val=\"11\"/></rPr>", true},
        {"in another prefix, with white space and comments between",
         "<rPr><b/><sz val=\"11\"/></rPr>", "<x:rPr> <x:b/><!-- c --><x:sz val=\"11\"/> </x:rPr>", true},
        {"another value", "<rPr><sz val=\"11\"/></rPr>", "<rPr><sz val=\"12\"/></rPr>", false},
        {"an attribute more", "<rPr><b/></rPr>", "<rPr><b val=\"0\"/></rPr>", false},
        {"an empty value and none", "<rPr><b val=\"\"/></rPr>", "<rPr><b/></rPr>", false},
        {"the elements in another order: the later one counts",
         "<rPr><b/><b val=\"0\"/></rPr>", "<rPr><b val=\"0\"/><b/></rPr>", false},
        {"an element more inside another", "<rPr><color rgb=\"FF000000\"/></rPr>",
         "<rPr><color rgb=\"FF000000\"><x/></color></rPr>", false},
        {"names whose lengths shift between them", "<rPr><ab/></rPr>", "<rPr><a/><b/></rPr>", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        RunPropertiesTable table;
        testsupport::OwnedXmlDocument firstDocument;
        testsupport::OwnedXmlDocument secondDocument;
        const std::uint32_t first = table.numberOf(propertiesOf(firstDocument, c.first));
        const std::uint32_t second = table.numberOf(propertiesOf(secondDocument, c.second));
        EXPECT_EQ(first == second, c.one);
        EXPECT_EQ(table.size(), c.one ? 1u : 2u);
    }
}

}  // namespace
