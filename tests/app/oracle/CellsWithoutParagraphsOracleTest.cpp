// Table cells that hold no paragraph (a w:tc with its properties alone, as some writers leave a cell that
// held only a list), first, in the middle and last in a row, a row of nothing else, and in a nested table,
// in a .docx and in Word 2003 XML, through the whole program to each writer: the plain text and the UTF-16
// text show such a cell as any empty cell, and LibreOffice, reading our RTF, finds every cell's text in its
// own column and every row closed, with the paragraph after the table after it.
#include <string>
#include <vector>

#include "tests/app/oracle/EveryWriterSuite.h"

namespace {

constexpr const char* kNoParagraph = nullptr;  // a cell that holds no paragraph
constexpr const char* kNested = "(nested)";    // the cell that holds the nested table
constexpr int kColumns = 3;

// The outer table's rows; the nested table has one row.
const char* const kRows[][kColumns] = {
    {kNoParagraph, "b1", "c1"},
    {"a2", kNoParagraph, "c2"},
    {"a3", "b3", kNoParagraph},
    {kNoParagraph, kNoParagraph, kNoParagraph},
    {"a5", kNested, "c5"},
};
const char* const kNestedRow[] = {"n1", kNoParagraph};

std::string cellXml(const char* text) {
    if (text == kNoParagraph) return "<w:tc><w:tcPr/></w:tc>";
    return "<w:tc><w:tcPr/><w:p><w:r><w:t>" + std::string(text) + "</w:t></w:r></w:p></w:tc>";
}

std::string nestedTableXml() {
    std::string row;
    for (const char* text : kNestedRow) row += cellXml(text);
    return "<w:tc><w:tcPr/><w:tbl><w:tr>" + row + "</w:tr></w:tbl><w:p/></w:tc>";
}

std::string tableBody() {
    std::string rows;
    for (const auto& row : kRows) {
        rows += "<w:tr>";
        for (const char* text : row) rows += text == kNested ? nestedTableXml() : cellXml(text);
        rows += "</w:tr>";
    }
    return "<w:p><w:r><w:t>Before</w:t></w:r></w:p><w:tbl>" + rows + "</w:tbl><w:p><w:r><w:t>After</w:t></w:r></w:p>";
}

// What a reader of the text writers sees: a line for every cell, empty for an empty cell, the nested
// table's cells in place of the cell that holds it, followed by that cell's own empty paragraph.
std::vector<std::string> expectedLines() {
    const auto text = [](const char* cell) { return cell == kNoParagraph ? std::string() : std::string(cell); };
    std::vector<std::string> lines = {"Before"};
    for (const auto& row : kRows) {
        for (const char* cell : row) {
            if (cell != kNested) {
                lines.push_back(text(cell));
                continue;
            }
            for (const char* nested : kNestedRow) lines.push_back(text(nested));
            lines.emplace_back();
        }
    }
    lines.emplace_back("After");
    return lines;
}


class CellsWithoutParagraphsOracleTest : public apptest::EveryWriterSuite<CellsWithoutParagraphsOracleTest> {
protected:
    std::string stem() const override { return "cells"; }
    std::string body() const override { return tableBody(); }
};

TEST_F(CellsWithoutParagraphsOracleTest, TheTextWritersShowSuchACellAsAnEmptyCell) {
    for (const std::string& name : stemsOf("cells")) {
        SCOPED_TRACE(name);
        EXPECT_EQ(outputs().plainText.at(name), expectedLines()) << "Text";
        EXPECT_EQ(outputs().unicodeText.at(name), expectedLines()) << "Unicode";
    }
}

// The cells of a row as LibreOffice read them from our RTF, by the path of the row.
std::string cellPath(const std::string& rowPath, int column) {
    return rowPath + "/table:table-cell[" + std::to_string(column) + "]";
}
std::string holdsText(const std::string& cell, const char* text) {
    return cell + "[normalize-space(.) = '" + (text == kNoParagraph ? "" : text) + "']";
}

TEST_F(CellsWithoutParagraphsOracleTest, LibreOfficeFindsEveryCellInItsColumnAndEveryRowClosed) {
    const std::string body = "/office:document/office:body/office:text";
    const std::string table = body + "/table:table";
    for (const std::string& name : stemsOf("cells")) {
        SCOPED_TRACE(name);
        const testsupport::FlatDocument& ours = *outputs().documents.at(name);
        ASSERT_EQ(ours.evaluate(table), 1);
        EXPECT_EQ(ours.evaluate("count(" + table + "/table:table-row)"), static_cast<double>(std::size(kRows)));
        for (std::size_t r = 0; r < std::size(kRows); ++r) {
            const std::string row = table + "/table:table-row[" + std::to_string(r + 1) + "]";
            EXPECT_EQ(ours.evaluate("count(" + row + "/table:table-cell)"), kColumns) << "row " << r + 1;
            for (int c = 0; c < kColumns; ++c) {
                const char* text = kRows[r][c];
                if (text == kNested) continue;
                EXPECT_EQ(ours.evaluate(holdsText(cellPath(row, c + 1), text)), 1)
                    << "row " << r + 1 << ", column " << c + 1 << " holds \"" << (text != nullptr ? text : "") << "\"";
            }
        }
        const std::string nestedRow = cellPath(table + "/table:table-row[5]", 2) + "/table:table/table:table-row";
        EXPECT_EQ(ours.evaluate(nestedRow), 1) << "the nested table's one row";
        EXPECT_EQ(ours.evaluate("count(" + nestedRow + "/table:table-cell)"),
                  static_cast<double>(std::size(kNestedRow)));
        for (std::size_t c = 0; c < std::size(kNestedRow); ++c)
            EXPECT_EQ(ours.evaluate(holdsText(cellPath(nestedRow, static_cast<int>(c) + 1), kNestedRow[c])), 1)
                << "nested column " << c + 1;
        EXPECT_EQ(ours.evaluate(body + "/table:table/following-sibling::text:p[. = 'After']"), 1)
            << "the paragraph after the table";
    }
}

}  // namespace
