// The row definition of the run being delivered, rebuilt for each paragraph of a table: whatever rows
// came before (more cells, a table style that gave every cell, the same row read again), it holds the
// cells of its own row and the fresh row set's past them, byte for byte.
#include <gtest/gtest.h>
#include <libxml/parser.h>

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

}  // namespace
