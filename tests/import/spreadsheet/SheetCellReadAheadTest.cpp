// The worksheet's cells read on a thread ahead of the importer's walk: the walk must see exactly what
// the source read in place gives (the same cells, column formats and error, a failure of the part's bytes
// raised after the cells before it), however the cells fall into batches and however often the ring of
// batches fills, and a read-ahead left unread must stop rather than hang the conversion.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/CFail.h"
#include "import/spreadsheet/sheets/SheetCellDescription.h"
#include "import/spreadsheet/sheets/SheetCellReadAhead.h"
#include "import/spreadsheet/sheets/SheetCellSource.h"
#include "tests/import/spreadsheet/WorksheetPartText.h"

namespace {

using worksheettest::kNamespace;
using worksheettest::sheet;

struct ReadOutcome {
    std::vector<std::string> cells;
    std::vector<std::int32_t> columnStyles;  // of columns 1 to 6, once the cells are read
    std::string error;
    std::int16_t failure = 0;  // the code of the CFail that ended the reading, if one did
    bool operator==(const ReadOutcome&) const = default;
};

template <typename Reader>
void noteColumns(ReadOutcome& read, Reader& reader) {
    for (std::int32_t column = 1; column <= 6; ++column) read.columnStyles.push_back(reader.columnStyle(column));
}

// The source raises a failure of the part's first bytes as it is made, the read-ahead with its first cell.
ReadOutcome readInPlace(const PartStreamOpener& open) {
    ReadOutcome read;
    try {
        SheetCellSource source(open);
        SheetCell cell;
        while (source.next(&cell)) read.cells.push_back(describeSheetCell(cell));
        noteColumns(read, source);
        read.error = source.error();
    } catch (const CFail& failure) {
        read.failure = failure.error;
    }
    return read;
}

ReadOutcome readAhead(const PartStreamOpener& open, SheetReadAheadSize ring) {
    ReadOutcome read;
    SheetCellReadAhead ahead(open, {}, ring);
    try {
        while (const SheetCell* cell = ahead.next()) read.cells.push_back(describeSheetCell(*cell));
        noteColumns(read, ahead);
        read.error = ahead.error();
    } catch (const CFail& failure) {
        read.failure = failure.error;
    }
    return read;
}

PartStreamOpener bytesOf(const std::string& part) {
    return [&part] { return std::make_unique<MemoryByteStream>(part.data(), static_cast<std::int32_t>(part.size())); };
}

// The part's bytes up to a point, then a failure of the kind a damaged zip member raises.
class FailingStream : public PartByteStream {
public:
    FailingStream(const std::string& part, std::size_t failAt) : part(part), failAt(failAt) {}
    std::int32_t read(char* into, std::int32_t room) override {
        if (offset >= failAt) throwFail(-3, __LINE__, "BUnzip");
        const std::size_t count = std::min<std::size_t>({static_cast<std::size_t>(room), failAt - offset, 7});
        part.copy(into, count, offset);
        offset += count;
        return static_cast<std::int32_t>(count);
    }

private:
    const std::string& part;
    std::size_t failAt;
    std::size_t offset = 0;
};

std::string manyRows(int rows) {
    std::string inside = "<cols><col min=\"2\" max=\"3\" style=\"4\"/></cols><sheetData>";
    for (int row = 1; row <= rows; ++row) {
        const std::string r = std::to_string(row);
        const std::string rowFormat = row % 5 == 0 ? " s=\"7\" customFormat=\"1\"" : "";
        inside += "<row r=\"" + r + "\"" + rowFormat + "><c r=\"A" + r + "\" s=\"1\"><v>" + r + ".5</v></c>";
        // Now and then a rich-text cell, whose runs travel beside the packed cells, and a long text.
        if (row % 17 == 0)
            inside += "<c t=\"inlineStr\"><is><r><rPr><b/></rPr><t>bold " + r + "</t></r><r><t> plain</t></r></is></c>";
        if (row % 101 == 0) inside += "<c t=\"inlineStr\"><is><t>" + std::string(3000, 'x') + "</t></is></c>";
        inside += "<c t=\"str\"><f>A1</f><v></v></c><c/></row>";
    }
    return sheet(inside + "</sheetData>");
}

// Small rings make the reading thread fill them and wait many times over; the default one holds a small
// part whole.
const SheetReadAheadSize kRings[] = {{1, 1}, {200, 3}, {4096, 2}, {}};

TEST(SheetCellReadAhead, GivesTheCellsColumnsAndErrorOfTheSourceReadInPlace) {
    const struct {
        const char* title;
        std::string part;
    } cases[] = {
        {"many rows", manyRows(600)},
        {"no cells", sheet("<cols><col min=\"1\" max=\"6\" style=\"2\"/></cols><sheetData/>")},
        // The parser takes over on the reading thread, after the cells the scanner has handed out.
        {"a comment inside a cell with runs",
         sheet("<cols><col min=\"2\" max=\"2\" style=\"1\"/></cols><sheetData><row><c><v>1</v></c><c r=\"B1\" s=\"3\" "
               "t=\"inlineStr\"><is><r><rPr><b/></rPr><t>x</t></r><!-- mid --><r><t>y</t></r></is></c><c><v>2</v></c>"
               "</row></sheetData>")},
        {"a break after two cells", sheet("<sheetData><row><c><v>1</v></c><c><v>2</v></c></rov></sheetData>")},
        {"a part that is no XML", "not a worksheet"},
    };
    for (const auto& entry : cases) {
        const ReadOutcome inPlace = readInPlace(bytesOf(entry.part));
        for (const SheetReadAheadSize& ring : kRings) {
            SCOPED_TRACE(std::string(entry.title) + ", batches of " + std::to_string(ring.batchBytes) + " bytes");
            EXPECT_EQ(readAhead(bytesOf(entry.part), ring), inPlace);
        }
    }
    EXPECT_EQ(readInPlace(bytesOf(cases[0].part)).cells.size(), 600u * 3 + 600 / 17 + 600 / 101);
    EXPECT_FALSE(readInPlace(bytesOf(cases[3].part)).error.empty());
}

TEST(SheetCellReadAhead, RaisesTheFailureOfThePartsBytesAfterTheCellsBeforeIt) {
    const std::string part = manyRows(200);
    for (const std::size_t failAt : {std::size_t{0}, std::size_t{5}, part.size() / 3, part.size() - 1}) {
        const PartStreamOpener open = [&part, failAt] { return std::make_unique<FailingStream>(part, failAt); };
        const ReadOutcome inPlace = readInPlace(open);
        ASSERT_EQ(inPlace.failure, -3) << failAt;
        for (const SheetReadAheadSize& ring : kRings) {
            SCOPED_TRACE(std::to_string(failAt) + " bytes, batches of " + std::to_string(ring.batchBytes) + " bytes");
            EXPECT_EQ(readAhead(open, ring), inPlace);
        }
    }
}

// The scanner gives up on a part, and reading it again whole for the parser fails (the part cannot be
// opened again, or its data breaks off): the failure reaches the walk after the cells handed out, and
// the source still has a reader to answer for the columns.
TEST(SheetCellReadAhead, RaisesAFailedSwitchToTheParser) {
    const std::string part =
        sheet("<cols><col min=\"2\" max=\"2\" style=\"1\"/></cols><sheetData><row><c><v>1</v></c><c r=\"B1\" "
              "t=\"inlineStr\"><is><r><t>x</t></r><!-- mid --><r><t>y</t></r></is></c></row></sheetData>");
    for (const bool openFails : {true, false}) {
        // Each reader opens the part once for the scanner and once more for the parser.
        const auto opener = [&part, openFails] {
            return [&part, openFails, opened = 0]() mutable -> std::unique_ptr<PartByteStream> {
                if (opened++ == 0) return std::make_unique<MemoryByteStream>(part.data(), static_cast<std::int32_t>(part.size()));
                if (openFails) throwFail(-3, __LINE__, "BUnzip");
                return std::make_unique<FailingStream>(part, part.size() / 2);
            };
        };
        const ReadOutcome inPlace = readInPlace(opener());
        ASSERT_EQ(inPlace.failure, -3) << openFails;
        EXPECT_EQ(inPlace.cells.size(), 1u) << openFails;
        for (const SheetReadAheadSize& ring : kRings) {
            SCOPED_TRACE(std::string(openFails ? "opening fails" : "reading fails") + ", batches of " +
                         std::to_string(ring.batchBytes) + " bytes");
            EXPECT_EQ(readAhead(opener(), ring), inPlace);
        }
    }
}

TEST(SheetCellReadAhead, APartThatCannotBeOpenedFailsAtOnce) {
    const PartStreamOpener missing = []() -> std::unique_ptr<PartByteStream> { throwFail(-1, __LINE__, "BUnzip"); };
    try {
        SheetCellReadAhead ahead(missing);
        FAIL() << "the read-ahead started without its part";
    } catch (const CFail& failure) {
        EXPECT_EQ(failure.error, -1);
    }
}

TEST(SheetCellReadAhead, ColumnFormatsAskedBeforeAnyCellWaitForTheFirstBatch) {
    const std::string part = manyRows(50);
    SheetCellReadAhead ahead(bytesOf(part), {}, {64, 2});
    EXPECT_EQ(ahead.columnStyle(1), -1);
    EXPECT_EQ(ahead.columnStyle(2), 4);
    EXPECT_EQ(ahead.columnStyle(3), 4);
    ASSERT_NE(ahead.next(), nullptr);
    EXPECT_EQ(ahead.columnStyle(3), 4);
}

// A conversion that fails or is stopped leaves the read-ahead unread, its thread waiting on a full ring.
TEST(SheetCellReadAhead, StopsWhenLeftUnread) {
    const std::string part = manyRows(2000);
    for (const int cellsTaken : {0, 1, 50}) {
        SheetCellReadAhead ahead(bytesOf(part), {}, {128, 2});
        for (int taken = 0; taken < cellsTaken; ++taken) ASSERT_NE(ahead.next(), nullptr);
    }
}

}  // namespace
