// Table styles: the differential format each part of a table takes, from a workbook's "dxfs" by index
// or, in the program's own file, from the "dxf" that follows each element; and the look-ups by name
// and by type, built-in styles first.
#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <string>

#include "import/docx/PartDocument.h"
#include "import/spreadsheet/styles/CStyleSheet.h"
#include "import/spreadsheet/styles/CTableStyle.h"
#include "package/xml/XmlElementSearch.h"
#include "package/xml/XmlNodeHelpers.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TemporaryFolder.h"

namespace {

const std::string kShippedTableStyles = VDK_TEST_DATA_DIR "/../../../resources/tableStyles.xml";

// A styles part as the reader opens it.
PartDocument parseStyles(const std::string& xml) {
    return PartDocument(xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "styles.xml", nullptr, 0));
}

CStyleSheet styleSheetOf(const std::string& body, const std::string& builtIn) {
    const std::string xml = "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">" +
                            body + "</styleSheet>";
    return CStyleSheet(xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "styles.xml", nullptr, 0), builtIn);
}

// The "id" attribute of a dxf, which the fixtures give each one to tell them apart; "none" for null.
std::string idOf(const xmlNode* dxf) {
    if (dxf == nullptr) return "none";
    std::int16_t present = 0;
    const char* id = xmlGetAttrString(dxf, nullptr, "id", &present);
    return id != nullptr ? id : "(no id)";
}

// Three dxf elements with something else between them, as a damaged or extended list may hold.
const std::string kDxfs = "<dxfs count=\"3\"><dxf id=\"d0\"/><!-- note --><other/><dxf id=\"d1\"/>text<dxf id=\"d2\"/></dxfs>";

TEST(TableStyle, FindDxfCountsDxfElementsOnlyAndAnswersNullPastTheList) {
    const PartDocument document = parseStyles(kDxfs);
    const xmlNode* dxfs = xmlDocGetRootElement(document.get());
    const struct {
        std::int32_t index;
        const char* id;
    } cases[] = {{0, "d0"}, {1, "d1"}, {2, "d2"}, {3, "none"}, {-1, "none"}, {INT32_MAX, "none"}};
    for (const auto& c : cases) EXPECT_EQ(idOf(CTableStyle::findDxf(dxfs, c.index)), c.id) << "index " << c.index;
    EXPECT_EQ(CTableStyle::findDxf(nullptr, 0), nullptr) << "a workbook without dxfs";
}

// A workbook's element names its dxf by index; an element without one, with an index past the list, or
// of a type the table does not know is dropped.
TEST(TableStyle, WorkbookElementsTakeTheirDxfByIndexAndUnusableOnesAreDropped) {
    const PartDocument document = parseStyles(
        "<styleSheet>" + kDxfs +
        "<tableStyles><tableStyle name=\"Mine\" pivot=\"0\">"
        "<tableStyleElement type=\"wholeTable\" dxfId=\"2\"/>"
        "<tableStyleElement type=\"Header-ROW\" dxfId=\"1\"/>"       // names ignore case and '-'
        "<tableStyleElement type=\"firstRowStripe\" dxfId=\"3\"/>"   // past the three dxf elements
        "<tableStyleElement type=\"diagonalStripe\" dxfId=\"0\"/>"   // no such type
        "<tableStyleElement type=\"totalRow\"/>"                     // no index
        "<tableStyleElement dxfId=\"0\"/>"                           // no type
        "<tableStyleElement type=\"pageFieldValues\" dxfId=\"0\"/>"  // the last type of the table
        "</tableStyle></tableStyles></styleSheet>");
    const xmlNode* root = xmlDocGetRootElement(document.get());
    const xmlNode* dxfs = root->children;
    const xmlNode* element = dxfs->next->children;
    CTableStyle style;
    style.read(element, dxfs);
    EXPECT_EQ(style.name, "Mine");
    EXPECT_EQ(style.pivot, 0);
    EXPECT_EQ(style.table, 1) << "the default when absent";
    const struct {
        std::int16_t type;
        const char* id;
    } cases[] = {{1, "d2"}, {2, "d1"}, {6, "none"}, {3, "none"}, {28, "d0"}, {0, "none"}, {29, "none"}};
    for (const auto& c : cases) {
        const CTableStyleElement* found = style.findByType(c.type);
        EXPECT_EQ(idOf(found != nullptr ? found->dxf : nullptr), c.id) << "type " << c.type;
    }
    EXPECT_EQ(style.elements.size(), 3u);
}

// In the program's own file an element's dxf is the first one after it among its siblings; a dxf
// inside the element is not its own.
TEST(TableStyle, BuiltInElementsTakeTheDxfThatFollowsThem) {
    const PartDocument document = parseStyles(
        "<tableStyle name=\"B\"><tableStyleElement type=\"wholeTable\"><dxf id=\"inside\"/></tableStyleElement>"
        "<tableStyleElement type=\"headerRow\"/><dxf id=\"after\"/>"
        "<tableStyleElement type=\"totalRow\"/></tableStyle>");
    CTableStyle style;
    style.read(xmlDocGetRootElement(document.get()), nullptr);
    EXPECT_EQ(idOf(style.findByType(1)->dxf), "after");
    EXPECT_EQ(idOf(style.findByType(2)->dxf), "after");
    EXPECT_EQ(style.findByType(3), nullptr) << "no dxf follows the last element";
}

// The shipped file gives its styles, each element with a dxf, before a workbook's own; a workbook style
// of a built-in name is found after the built-in one, under any spelling of the name.
TEST(TableStyle, TheShippedStylesComeFirstAndAreFoundBeforeAWorkbooksOfTheSameName) {
    CStyleSheet sheet = styleSheetOf(
        "<dxfs><dxf/></dxfs><tableStyles count=\"2\">"
        "<tableStyle name=\"TableStylePlain\" pivot=\"1\"><tableStyleElement type=\"blankRow\" dxfId=\"0\"/></tableStyle>"
        "<tableStyle name=\"Workbook Own\"><tableStyleElement type=\"blankRow\" dxfId=\"0\"/></tableStyle>"
        "</tableStyles>",
        kShippedTableStyles);
    const CTableStylesArray& styles = sheet.tableStyles();
    const CTableStyle* plain = styles.findByName("tablestyle-plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->pivot, 0) << "the built-in style, not the workbook's of the same name";
    for (std::int16_t type : {1, 2, 3, 6}) {
        const CTableStyleElement* element = plain->findByType(type);
        ASSERT_NE(element, nullptr) << "type " << type;
        EXPECT_TRUE(xmlIsElement(element->dxf, nullptr, "dxf"));
    }
    EXPECT_EQ(plain->findByType(20), nullptr) << "the workbook's blankRow is not the built-in style's";
    const CTableStyle* own = styles.findByName("Workbook Own");
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own->findByType(20), nullptr);
    EXPECT_EQ(styles.findByName("Missing"), nullptr);
    EXPECT_EQ(styles.findByName(nullptr), nullptr);
}

// Without a usable file of its own the program has no built-in styles, and the workbook's are read all
// the same; a "tableStyles" without styles adds none.
TEST(TableStyle, AMissingOrBrokenStylesFileLeavesTheWorkbooksStyles) {
    testsupport::TemporaryFolder folder;
    ASSERT_TRUE(testsupport::writeBytes(folder.file("broken.xml"), "<tableStyles><tableStyle name=\"X\">"));
    ASSERT_TRUE(testsupport::writeBytes(folder.file("empty.xml"), ""));
    ASSERT_TRUE(testsupport::writeBytes(folder.file("other.xml"), "<styles><tableStyle name=\"X\"/></styles>"));
    // Read under the guards every document's XML is: an entity of its own refuses the file.
    ASSERT_TRUE(testsupport::writeBytes(folder.file("entity.xml"),
                                        "<!DOCTYPE tableStyles [<!ENTITY mine SYSTEM \"other.xml\">]>"
                                        "<tableStyles><tableStyle name=\"X\">&mine;</tableStyle></tableStyles>"));
    const std::string workbookStyle =
        "<dxfs><dxf/></dxfs><tableStyles><tableStyle name=\"Own\"><tableStyleElement type=\"wholeTable\" dxfId=\"0\"/>"
        "</tableStyle></tableStyles>";
    for (const std::string& path : {folder.file("missing.xml"), folder.file("broken.xml"), folder.file("empty.xml"),
                                    folder.file("other.xml"), folder.file("entity.xml"), folder.path(), std::string()}) {
        SCOPED_TRACE(path);
        CStyleSheet sheet = styleSheetOf(workbookStyle, path);
        EXPECT_EQ(sheet.tableStyles().count(), 1u);
        EXPECT_NE(sheet.tableStyles().findByName("Own"), nullptr);
    }
    EXPECT_EQ(styleSheetOf("<tableStyles count=\"0\"/>", "").tableStyles().count(), 0u);
}

}  // namespace
