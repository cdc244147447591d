#pragma once
// A worksheet's cells read on a thread of their own, ahead of the importer's walk: finding the cells in
// the part's bytes costs about as much as turning them into the sheet's text, so the two run side by
// side. The reading thread can start while the sheet is still being measured, which reads the part on
// the importer's thread.
//
// The walk sees exactly what a SheetCellSource would give it, in the same order: every cell, then the
// end, the error text, or the failure the source raised, after the cells before it. The thread fills a
// ring of batches and waits while the ring is full, so what is read ahead stays bounded whatever the
// sheet's size. It is stopped and joined when the read-ahead ends. Where no thread can be started, the
// source is read in place.
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "foundation/threads/SlotRing.h"
#include "import/spreadsheet/sheets/SheetCellBatch.h"
#include "import/spreadsheet/sheets/SheetCellSource.h"
#include "import/spreadsheet/styles/ColumnStyles.h"

// A batch ends with the cell that takes it past batchBytes. The ring's default holds some 100,000 plain
// cells, about as many as the reading thread reads while a large sheet is measured.
struct SheetReadAheadSize {
    std::size_t batchBytes = 128 * 1024;
    int batches = 32;
};

class SheetCellReadAhead {
public:
    // The part is opened here, so a part that cannot be opened fails as the source's constructor would;
    // the rest of the source's work, the opening again included should the parser take over, happens on
    // the reading thread. The opener must therefore read only what no other thread changes.
    explicit SheetCellReadAhead(PartStreamOpener open, SheetWindowSize windowSize = {}, SheetReadAheadSize ringSize = {});
    ~SheetCellReadAhead();
    SheetCellReadAhead(const SheetCellReadAhead&) = delete;
    SheetCellReadAhead& operator=(const SheetCellReadAhead&) = delete;

    // The next "c" element in document order, as SheetCellSource::next gives it; it stays until the next
    // call. Null at the end of the part or on an error (error() is not empty then); a failure of the source
    // is raised here.
    const SheetCell* next();
    // As SheetCellSource::columnStyle. The columns are settled once the first cell is read (ColumnStyles.h),
    // so the answer waits for the first batch at most.
    std::int32_t columnStyle(std::int32_t column);
    // Not empty once next has answered false for an error.
    const std::string& error() const { return errorText; }
    // What the read's guards refused, once next has answered false for them.
    const XmlReadRefusal& refusal() const { return refused; }

private:
    void makeSource();
    SheetCellSource& sourceInPlace();
    void produce();
    bool readBatch(SheetCellBatch& batch, std::exception_ptr* failed);
    bool takeNextBatch();

    PartStreamOpener open;
    std::unique_ptr<PartByteStream> firstStream;  // the part opened by the constructor, for the source
    SheetWindowSize windowSize;
    SheetReadAheadSize ringSize;
    std::unique_ptr<SheetCellSource> source;  // the reading thread's alone while it runs
    SheetCell cellRead;                       // the reading thread's, each cell before it is packed
    std::vector<SheetCellBatch> batches;
    SlotRing ring;

    // Written by the reading thread before the batch that makes them known is handed over, and read by
    // the walk only after it has taken a batch or the end: the columns once a cell is read or the part
    // has ended, the source's error text at the end.
    bool columnsRead = false;
    ColumnStyles sourceColumns;
    std::string sourceError;
    XmlReadRefusal sourceRefusal;

    // The walk's own: whether it holds the ring's head batch, its place in it, and the columns once known.
    bool holdingHead = false;
    SheetCellBatch::Reader headReader;
    SheetCell cellTaken;  // the cell last handed to the walk
    bool columnsKnown = false;
    std::string errorText;
    XmlReadRefusal refused;
    std::thread reader;
};
