#include "import/spreadsheet/sheets/SheetCellReadAhead.h"

#include <algorithm>
#include <system_error>
#include <utility>

SheetCellReadAhead::SheetCellReadAhead(PartStreamOpener open, SheetWindowSize windowSize, SheetReadAheadSize ringSize)
    : open(std::move(open)),
      firstStream(this->open()),
      windowSize(windowSize),
      ringSize(ringSize),
      batches(static_cast<std::size_t>(std::max(ringSize.batches, 1))) {
    try {
        reader = std::thread(&SheetCellReadAhead::produce, this);
    } catch (const std::system_error&) {
        // No thread to be had: next() reads the source itself.
    }
}

SheetCellReadAhead::~SheetCellReadAhead() {
    if (!reader.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    changed.notify_all();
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
    std::exception_ptr failed;
    try {
        makeSource();
    } catch (...) {
        failed = std::current_exception();
    }
    while (failed == nullptr) {
        int slot = 0;
        {
            std::unique_lock<std::mutex> lock(mutex);
            changed.wait(lock, [this] { return stopping || filledCount < static_cast<int>(batches.size()); });
            if (stopping) return;
            // The walk only ever takes filled batches from head on, so this one is the reading thread's alone.
            slot = (head + filledCount) % static_cast<int>(batches.size());
        }
        SheetCellBatch& batch = batches[slot];
        const bool ended = !readBatch(batch, &failed);
        // The columns are settled once a cell is read or the part has ended.
        const bool columnsSettled = batch.count() > 0 || ended;
        std::string error = ended && failed == nullptr ? source->error() : std::string();
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (columnsSettled && !columnsRead) {
                sourceColumns = source->columnStyles();
                columnsRead = true;
            }
            if (batch.count() > 0) ++filledCount;
            failure = failed;
            sourceEnded = ended;
            sourceError = std::move(error);
        }
        changed.notify_all();
        if (ended) return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        columnsRead = true;
        failure = failed;
        sourceEnded = true;
    }
    changed.notify_all();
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
        return nullptr;
    }
    if (holdingHead && headReader.next(&cellTaken)) return &cellTaken;
    if (!takeNextBatch()) return nullptr;
    headReader.next(&cellTaken);  // a batch handed over holds a cell at least
    return &cellTaken;
}

// Hands the batch read out back to the reading thread and waits for the next one; false at the end,
// with the source's error text, or raising its failure.
bool SheetCellReadAhead::takeNextBatch() {
    std::unique_lock<std::mutex> lock(mutex);
    if (holdingHead) {
        head = (head + 1) % static_cast<int>(batches.size());
        --filledCount;
        holdingHead = false;
        changed.notify_all();
    }
    changed.wait(lock, [this] { return filledCount > 0 || sourceEnded; });
    if (columnsRead && !columnsKnown) {
        columns = sourceColumns;
        columnsKnown = true;
    }
    if (filledCount == 0) {
        if (failure != nullptr) std::rethrow_exception(failure);
        errorText = sourceError;
        return false;
    }
    holdingHead = true;
    headReader = SheetCellBatch::Reader(batches[head]);
    return true;
}

void SheetCellReadAhead::awaitColumns() {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [this] { return columnsRead; });
    columns = sourceColumns;
    columnsKnown = true;
}

std::int32_t SheetCellReadAhead::columnStyle(std::int32_t column) {
    if (!reader.joinable()) return sourceInPlace().columnStyle(column);
    if (!columnsKnown) awaitColumns();
    return columns.styleOf(column);
}
