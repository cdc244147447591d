#pragma once
// A part refused where the read finds why (a size past the limits, a packing method not unpacked), raised
// with its kind and its words there: whoever tells the refusal has them from the failure, or from what the
// package kept of it (CRelationshipsTable::failureFoundIn), and never looks the part up again to rebuild
// them.
#include <cstdint>
#include <new>
#include <string>

#include "foundation/CFail.h"
#include "foundation/FailureKind.h"

// Raises CFail code of that kind with the words reason() gives; without memory for the words, the code, unit
// and kind still tell the refusal.
template <typename Reason>
[[noreturn]] void raisePartRefusal(std::int16_t code, FailureKind kind, std::int32_t line, const char* unit,
                                   const Reason& reason) {
    std::u16string words;
    try {
        words = reason();
    } catch (const std::bad_alloc&) {
        throwFailOfKind(code, kind, line, unit);
    }
    throwFailOfKind(code, kind, line, unit, words);
}
