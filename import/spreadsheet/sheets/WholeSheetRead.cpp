/*
 * Gathers a stream into one string, piece by piece, until a read gives nothing.
 */
#include "import/spreadsheet/sheets/WholeSheetRead.h"

#include <algorithm>

#include "foundation/CFail.h"
#include "foundation/SourceUnits.h"
#include "package/CUnzipper.h"
#include "package/PartSizeLimits.h"

std::string readSheetPartWhole(PartByteStream& stream) {
    constexpr std::size_t kPiece = std::size_t{1} << 20;
    std::string whole;
    for (;;) {
        const std::size_t filled = whole.size();
        // The last piece may have passed the limit; it is refused here, before more is read.
        if (filled > largestPartReadWhole()) throwFail(CUnzipper::kRefusedForSize, __LINE__, unit::kXLMLImport);
        whole.resize(filled + kPiece);
        const std::int32_t read = stream.read(whole.data() + filled, static_cast<std::int32_t>(kPiece));
        // A short read leaves no padding behind, and the loop goes on after it.
        whole.resize(filled + static_cast<std::size_t>(std::max(read, 0)));
        if (read <= 0) return whole;
    }
}
