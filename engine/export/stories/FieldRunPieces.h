#pragma once
// A field-text run (instruction, '{', result: see model/story/FieldRunText.h) longer than one delivered
// run arrives at the exporter in pieces. Only the first piece can carry the field: a later piece handed
// on as a field-text run of its own has its text taken for an instruction, and readers lose that part of
// the result. So a later piece goes on as plain text in the field's character formatting, holding what it
// has of the result; what it has of an instruction too long for the first piece is dropped, as every
// instruction is dropped from what readers see.
#include <cstdint>

#include "model/story/FieldRunText.h"

class FieldRunPieces {
public:
    // How a piece is handed on: from its unit `skip`, and as plain text or as what it is.
    struct Handling {
        std::int32_t skip = 0;
        bool plainText = false;
    };

    // The piece units[0 .. count) of a run, starting at `start` of its story. fieldText: the run is a
    // field-text run; cutShort: the run goes on in the next piece.
    Handling take(bool fieldText, std::int32_t start, const char16_t* units, std::int32_t count, bool cutShort) {
        Handling handling;
        Side side = Side::none;
        if (fieldText) {
            const bool continuation = continuing != Side::none && start == continuesAt;
            std::int32_t resultFrom = 0;
            if (!continuation || continuing == Side::instruction) {
                const auto separator = static_cast<std::int32_t>(fieldResultSeparator(units, static_cast<std::size_t>(count)));
                resultFrom = separator < count ? separator + 1 : count;
                side = separator < count ? Side::result : Side::instruction;
            } else {
                side = Side::result;
            }
            if (continuation) handling = {resultFrom, true};
        }
        continuing = cutShort ? side : Side::none;
        continuesAt = start + count;
        return handling;
    }

private:
    enum class Side { none, instruction, result };
    Side continuing = Side::none;  // the side of the separator the next piece of a field-text run goes on at
    std::int32_t continuesAt = -1;  // where in the story that piece starts
};
