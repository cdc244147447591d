#include "import/spreadsheet/sheets/SheetCellReadAhead.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "foundation/memory/ThreadMemoryBudget.h"

SheetCellReadAhead::SheetCellReadAhead(PartStreamOpener open, SheetWindowSize windowSize, SheetReadAheadSize ringSize)
    : open(std::move(open)),
      firstStream(this->open()),
      windowSize(windowSize),
      ringSize(ringSize),
      batches(static_cast<std::size_t>(std::max(ringSize.batches, 1))),
      ring(static_cast<int>(batches.size())) {
    try {
        // What the reading thread takes (the source's windows, the part's inflating) is the conversion's,
        // as if it were read in place.
        reader = std::thread([this, budget = conversionBudgetOfThisThread()]() mutable {
            const AdoptedMemoryBudget adopted(std::move(budget));
            produce();
        });
    } catch (const std::system_error&) {
        // No thread to be had: next() reads the source itself.
    }
}

SheetCellReadAhead::~SheetCellReadAhead() {
    if (!reader.joinable()) return;
    ring.stop();
    reader.join();
}

// The source takes the part opened by the constructor, and opens it again only for the parser.
void SheetCellReadAhead::makeSource() {
    source = std::make_unique<SheetCellSource>([this] { return firstStream ? std::move(firstStream) : open(); },
                                               windowSize);
}

SheetCellSource& SheetCellReadAhead::sourceInPlace() {
    if (!source) makeSource();
    return *source;
}

// The source is made where it is read, so that filling its first window is the reading thread's work too.
void SheetCellReadAhead::produce() {
    try {
        makeSource();
    } catch (...) {
        columnsRead = true;
        ring.finish(std::current_exception());
        return;
    }
    for (;;) {
        const int slot = ring.slotToFill();
        if (slot < 0) return;
        SheetCellBatch& batch = batches[static_cast<std::size_t>(slot)];
        std::exception_ptr failed;
        const bool ended = !readBatch(batch, &failed);
        // The columns are settled once a cell is read or the part has ended.
        if (!columnsRead && (!batch.isEmpty() || ended)) {
            sourceColumns = source->columnStyles();
            columnsRead = true;
        }
        if (ended && failed == nullptr) {
            sourceError = source->error();
            sourceRefusal = source->refusal();
        }
        ring.handOver(!batch.isEmpty(), ended, failed);
        if (ended) return;
    }
}

// Fills the batch with the source's next cells; false once the source has ended or failed (the cell it
// was reading then is not packed).
bool SheetCellReadAhead::readBatch(SheetCellBatch& batch, std::exception_ptr* failed) {
    batch.clear();
    try {
        while (batch.byteCount() < ringSize.batchBytes) {
            if (!source->next(&cellRead)) return false;
            batch.add(cellRead);
        }
    } catch (...) {
        *failed = std::current_exception();
        return false;
    }
    return true;
}

const SheetCell* SheetCellReadAhead::next() {
    if (!reader.joinable()) {
        if (sourceInPlace().next(&cellTaken)) return &cellTaken;
        errorText = source->error();
        refused = source->refusal();
        return nullptr;
    }
    if (holdingHead && headReader.next(&cellTaken)) return &cellTaken;
    if (!takeNextBatch()) return nullptr;
    headReader.next(&cellTaken);  // a batch handed over holds a cell at least
    return &cellTaken;
}

// Hands the batch read out back to the reading thread and takes the next one; false at the end, with
// the source's error text, or raising its failure.
bool SheetCellReadAhead::takeNextBatch() {
    if (holdingHead) {
        ring.giveBack();
        holdingHead = false;
    }
    const int slot = ring.slotToTake();
    columnsKnown = true;
    if (slot < 0) {
        errorText = sourceError;
        refused = sourceRefusal;
        return false;
    }
    holdingHead = true;
    headReader = SheetCellBatch::Reader(batches[static_cast<std::size_t>(slot)]);
    return true;
}

std::int32_t SheetCellReadAhead::columnStyle(std::int32_t column) {
    if (!reader.joinable()) return sourceInPlace().columnStyle(column);
    if (!columnsKnown) {
        ring.awaitHandOver();
        columnsKnown = true;
    }
    return sourceColumns.styleOf(column);
}
