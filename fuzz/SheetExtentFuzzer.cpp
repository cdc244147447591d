// The quick extent scanner of worksheet parts against the parser's pass. Wherever the scanner answers
// rather than leaving the part to the parser, the parser must find the part well-formed and agree on
// the root's kind and on the whole extent (the cells' order, the cells past the sheet and the formulas
// without a result included), also when the part comes through a small window. On every part, the parser's
// pass over it read from a stream of pieces the input sizes, never whole, finds what the pass over the part
// in memory finds, its error and refusal included. A disagreement traps.
#include <cstdint>
#include <string>

#include "import/spreadsheet/sheets/SheetMeasure.h"
#include "import/spreadsheet/sheets/SheetScanner.h"

namespace {

void check(bool promise) {
    if (!promise) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 20) return 0;
    const char* bytes = reinterpret_cast<const char*>(data);
    const auto length = static_cast<std::int32_t>(size);
    SheetExtent inMemory;
    std::string inMemoryError;
    XmlReadRefusal inMemoryRefusal;
    const SheetMeasureResult inMemoryResult = measureSheetWithParser(bytes, length, &inMemory, &inMemoryError, &inMemoryRefusal);
    MemoryByteStream pieces(bytes, length, 1 + static_cast<std::int32_t>(size % 61));
    SheetExtent streamed;
    std::string streamedError;
    XmlReadRefusal streamedRefusal;
    check(measureSheetWithParser(pieces, &streamed, &streamedError, &streamedRefusal) == inMemoryResult);
    check(streamed == inMemory && streamedError == inMemoryError && streamedRefusal.kind == inMemoryRefusal.kind &&
          streamedRefusal.line == inMemoryRefusal.line);

    SheetExtent scanned;
    bool isWorksheet = false;
    if (scanSheetExtent(bytes, length, &scanned, &isWorksheet) != SheetScan::kMeasured) return 0;
    check(inMemoryResult == (isWorksheet ? SheetMeasureResult::kWorksheet : SheetMeasureResult::kNotAWorksheet));
    check(inMemory == scanned);
    // Through a window a few steps long the scanner may give up sooner, but never answers otherwise.
    SheetExtent windowed;
    bool windowedIsWorksheet = false;
    const SheetWindowSize window{16 + static_cast<std::int32_t>(size % 97), 0};
    if (scanSheetExtent(bytes, length, &windowed, &windowedIsWorksheet, window) == SheetScan::kMeasured)
        check(windowedIsWorksheet == isWorksheet && windowed == scanned);
    return 0;
}
