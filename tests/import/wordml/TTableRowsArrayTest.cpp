// The row definition of the run being delivered, rebuilt for each paragraph of a table: whatever rows
// came before (more cells, a table style that gave every cell, the same row read again), it holds the
// cells of its own row and the fresh row set's past them, byte for byte. What one array keeps from row to
// row and table to table (a row's cells, a table's head, the style's default cells) never makes a read
// differ from the same row read by an array of its own.
#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/FieldMask.h"
#include "import/wordml/tables/TTableRowsArray.h"
#include "import/wordml/properties/PropertyMerges.h"
#include "package/xml/XmlNodeHelpers.h"

namespace {

constexpr const char* kDocument =
    R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>)"
    R"(<w:tbl><w:tblPr><w:tblStyle w:val="Whole"/></w:tblPr><w:tr><w:tc><w:p/></w:tc><w:tc><w:p/></w:tc></w:tr></w:tbl>)"
    R"(<w:tbl><w:tr><w:tc><w:p/></w:tc><w:tc><w:p/></w:tc><w:tc><w:p/></w:tc><w:tc><w:p/></w:tc><w:tc><w:p/></w:tc></w:tr>)"
    R"(<w:tr><w:tc><w:p/></w:tc><w:tc><w:p/></w:tc></w:tr></w:tbl>)"
    R"(</w:body></w:document>)";

constexpr std::int16_t kStyleSpan = 7;

// Readers that mark what they give: a table with properties names a style that gives every cell its
// span (as a style with whole cells does), and each cell read takes its index as its width.
TableRowReaders markingReaders() {
    TableRowReaders readers;
    readers.readTable = [](xmlNode*, XRule*, XForm*, XRows* rows) {
        for (XRow& cell : rows->cells) cell.gridSpan = kStyleSpan;
        setMaskBit(rows->changeBits, kRowsWholeCellsBit);
        return std::string("Whole");
    };
    readers.readTableStyle = [](xmlNode*, XRule*, XForm*) { return std::string("Whole"); };
    readers.readRow = [](xmlNode*, XRows*) { return std::int16_t{0}; };
    readers.readCell = [](const std::string&, std::int32_t, std::int32_t, xmlNode*, XRows* rows, std::int16_t index) {
        rows->cells[index].tcW.w = 100 + index;
    };
    readers.styleRows = [](const std::string&) -> const XRows* { return nullptr; };
    return readers;
}

std::vector<xmlNode*> elementsNamed(xmlNode* node, const char* name) {
    std::vector<xmlNode*> found;
    for (; node != nullptr; node = node->next) {
        if (node->type != XML_ELEMENT_NODE) continue;
        if (std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0) found.push_back(node);
        for (xmlNode* inner : elementsNamed(node->children, name)) found.push_back(inner);
    }
    return found;
}

// Cells past the count are the fresh ones, or the fresh ones with the style's span.
void expectCells(const XRows& rows, int count, bool styled) {
    ASSERT_EQ(rows.rows, count);
    for (int i = 0; i < count; ++i) EXPECT_EQ(rows.cells[i].tcW.w, 100 + i) << "cell " << i;
    for (int i = count; i < kMaxRowCells; ++i) {
        XRow expected = freshRowSet().cells[i];
        if (styled) expected.gridSpan = kStyleSpan;
        EXPECT_EQ(std::memcmp(&rows.cells[i], &expected, sizeof expected), 0) << "cell " << i << " past the count";
    }
}

TEST(TTableRowsArray, EachRowHoldsItsOwnCellsAndTheFreshOnesPastThem) {
    xmlDoc* document = xmlReadMemory(kDocument, static_cast<int>(std::strlen(kDocument)), nullptr, nullptr, 0);
    ASSERT_NE(document, nullptr);
    const std::vector<xmlNode*> rows = elementsNamed(xmlDocGetRootElement(document), "tr");
    ASSERT_EQ(rows.size(), 3u);
    const std::vector<xmlNode*> wideRowCells = elementsNamed(rows[1]->children, "tc");
    TTableRowsArray array(markingReaders());
    XRule rule{};
    XForm form{};

    array.readRow(&rule, &form, rows[0], nullptr);
    expectCells(array.definition(), 2, true);

    array.readRow(&rule, &form, rows[1], wideRowCells[0]);
    expectCells(array.definition(), 5, false);
    const XRows firstRead = array.definition();
    // A second paragraph of the row takes the cells kept from the first read.
    array.readRow(&rule, &form, rows[1], wideRowCells[3]);
    EXPECT_EQ(std::memcmp(&array.definition(), &firstRead, sizeof firstRead), 0);

    array.readRow(&rule, &form, rows[2], nullptr);
    expectCells(array.definition(), 2, false);

    array.readRow(&rule, &form, nullptr, nullptr);
    EXPECT_EQ(std::memcmp(&array.definition(), &freshRowSet(), sizeof(XRows)), 0) << "outside tables: the fresh row set";
    xmlFreeDoc(document);
}

// Readers whose every effect depends on what lies in the definition before them, so that a kept result
// used where the definition lay otherwise shows. In the properties, w:tblStyle names a style, w:tblW gives
// the table's width and w:wide (only these readers know it) gives every cell a span, as a style with
// whole cells does.
std::string attribute(const xmlNode* element, const char* name) {
    xmlChar* value = xmlGetProp(element, reinterpret_cast<const xmlChar*>(name));
    std::string text = value != nullptr ? reinterpret_cast<const char*>(value) : "";
    xmlFree(value);
    return text;
}
bool named(const xmlNode* node, const char* name) {
    return node->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}
void layStyle(const std::string& id, XRule* rule, XForm* form) {
    rule->styleTag = rule->styleTag * 31 + static_cast<std::int32_t>(id.size());
    form->styleTag = form->styleTag * 7 + 1;
}
TableRowReaders stateReaders() {
    TableRowReaders readers;
    readers.readTable = [](xmlNode* properties, XRule* rule, XForm* form, XRows* rows) {
        std::string styleId;
        for (const xmlNode* child = properties->children; child != nullptr; child = child->next) {
            if (named(child, "tblStyle")) {
                styleId = attribute(child, "val");
                layStyle(styleId, rule, form);
            } else if (named(child, "tblW")) {
                rows->tblW.w = std::atoi(attribute(child, "w").c_str());
            } else if (named(child, "wide")) {
                for (XRow& cell : rows->cells) cell.gridSpan = static_cast<std::int16_t>(std::atoi(attribute(child, "val").c_str()));
                setMaskBit(rows->changeBits, kRowsWholeCellsBit);
            }
        }
        return styleId;
    };
    readers.readTableStyle = [](xmlNode* properties, XRule* rule, XForm* form) {
        std::string styleId;
        for (const xmlNode* child = properties->children; child != nullptr; child = child->next) {
            if (!named(child, "tblStyle")) continue;
            styleId = attribute(child, "val");
            layStyle(styleId, rule, form);
        }
        return styleId;
    };
    readers.readRow = [](xmlNode*, XRows* rows) {
        rows->cantSplit = static_cast<std::int16_t>(rows->cantSplit + 1);
        return std::int16_t{0};
    };
    readers.styleCell = [](const std::string& styleId, XRows* rows, std::int16_t index) {
        XRow& cell = rows->cells[index];
        cell.vAlign = static_cast<std::int16_t>(cell.vAlign * 3 + cell.gridSpan * 100 + static_cast<int>(styleId.size()));
    };
    readers.readCell = [](const std::string&, std::int32_t, std::int32_t position, xmlNode* properties, XRows* rows,
                          std::int16_t index) {
        rows->cells[index].tcW.w = position;
        rows->cells[index].noWrap = static_cast<std::int16_t>(properties != nullptr);
    };
    readers.formatCellText = [](const std::string& styleId, std::int32_t, std::int32_t position, xmlNode*, std::int16_t,
                                XForm* form) { form->txtFace = static_cast<std::uint32_t>(position * 10) + styleId.size(); };
    readers.styleRows = [](const std::string&) -> const XRows* { return nullptr; };
    return readers;
}

const xmlNode* enclosing(const xmlNode* node, const char* name) {
    for (node = node->parent; node != nullptr; node = node->parent)
        if (named(node, name)) return node;
    return nullptr;
}

std::string cellOf(const char* text, const char* properties = "") {
    return std::string("<w:tc>") + properties + "<w:p>" + text + "</w:p></w:tc>";
}

TEST(TTableRowsArray, KeptRowsTablesAndStyledCellsReadAsARowReadAlone) {
    const std::string styled = "<w:tblPr><w:tblStyle w:val=\"Grid\"/><w:tblW w:w=\"5000\"/></w:tblPr>";
    const std::string twoParagraphs = "<w:tc><w:tcPr/><w:p>1</w:p><w:p>2</w:p></w:tc>";
    const std::string plainRow = "<w:tr>" + twoParagraphs + cellOf("b") + "</w:tr>";
    const struct {
        const char* title;
        std::string body;
    } cases[] = {
        {"rows of a styled table, cells of two paragraphs",
         "<w:tbl>" + styled + "<w:tblGrid><w:gridCol w:w=\"100\"/></w:tblGrid><w:tr><w:trPr/>" + twoParagraphs +
             cellOf("b", "<w:tcPr/>") + "</w:tr>" + plainRow + plainRow + "</w:tbl>"},
        {"a row whose w:tblPrEx widens its cells before them, between rows that do not",
         "<w:tbl>" + styled + plainRow + "<w:tr><w:tblPrEx><w:wide w:val=\"3\"/></w:tblPrEx>" + twoParagraphs +
             cellOf("b") + "</w:tr>" + plainRow + "</w:tbl>"},
        {"a table whose style gives whole cells",
         "<w:tbl><w:tblPr><w:tblStyle w:val=\"Whole\"/><w:wide w:val=\"2\"/></w:tblPr>" + plainRow + plainRow +
             "</w:tbl>"},
        {"two tables back to back, each of its own style and width",
         "<w:tbl>" + styled + plainRow + plainRow + "</w:tbl><w:tbl><w:tblPr><w:tblStyle w:val=\"Other\"/>"
             "<w:tblW w:w=\"900\"/></w:tblPr>" + plainRow + plainRow + "</w:tbl>"},
        {"a wrapped cell, and a row whose w:tblPrEx comes after its cells",
         "<w:tbl>" + styled + "<w:tr>" + cellOf("a") + "<w:sdt><w:sdtContent>" + twoParagraphs +
             "</w:sdtContent></w:sdt></w:tr><w:tr>" + twoParagraphs + "<w:tblPrEx><w:wide w:val=\"4\"/></w:tblPrEx>" +
             cellOf("b") + "</w:tr>" + plainRow + "</w:tbl>"},
        {"a table nested in a cell, with paragraphs of the outer cell around it",
         "<w:tbl>" + styled + "<w:tr><w:tc><w:p>1</w:p><w:tbl><w:tblPr><w:tblStyle w:val=\"Inner\"/></w:tblPr>" +
             plainRow + plainRow + "</w:tbl><w:p>2</w:p></w:tc>" + cellOf("b") + "</w:tr>" + plainRow + "</w:tbl>"},
        {"a table without properties between styled ones",
         "<w:tbl>" + styled + plainRow + "</w:tbl><w:tbl>" + plainRow + plainRow + "</w:tbl><w:tbl>" + styled +
             plainRow + "</w:tbl>"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.title);
        const std::string document =
            R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>)" + test.body +
            "</w:body></w:document>";
        xmlDoc* parsed = xmlReadMemory(document.data(), static_cast<int>(document.size()), nullptr, nullptr, 0);
        ASSERT_NE(parsed, nullptr);
        TTableRowsArray kept(stateReaders());
        int paragraph = 0;
        for (const xmlNode* p : elementsNamed(xmlDocGetRootElement(parsed), "p")) {
            xmlNode* row = const_cast<xmlNode*>(enclosing(p, "tr"));
            const xmlNode* cell = enclosing(p, "tc");
            XRule keptRule{};
            XForm keptForm{};
            kept.readRow(&keptRule, &keptForm, row, cell);
            TTableRowsArray alone(stateReaders());
            XRule aloneRule{};
            XForm aloneForm{};
            alone.readRow(&aloneRule, &aloneForm, row, cell);
            SCOPED_TRACE("paragraph " + std::to_string(paragraph++));
            EXPECT_EQ(std::memcmp(&kept.definition(), &alone.definition(), sizeof(XRows)), 0) << "the row definition";
            EXPECT_EQ(kept.cellCount(), alone.cellCount());
            EXPECT_EQ(keptRule.styleTag, aloneRule.styleTag) << "the table style on the paragraph";
            EXPECT_EQ(std::memcmp(&keptForm, &aloneForm, sizeof(XForm)), 0) << "the style and the cell's parts on the runs";
        }
        xmlFreeDoc(parsed);
    }
}

}  // namespace
