#pragma once
// The escapes of a workbook's cell text. A character that XML cannot carry, or that a writer wants kept
// exactly (a CR, a control character), is written in shared and inline strings as "_xHHHH_": the UTF-16
// unit in four hex digits of either case. An underscore that would otherwise begin such a form is itself
// written "_x005F_", so "_x005F_x0041_" stands for the text "_x0041_": the text after an escape is read
// on from there and never rescanned. Anything else that looks nearly like an escape ("_x41_", "_x004G_",
// "_X0041_") is text.
#include <string>
#include <string_view>

// Whether the UTF-8 text may hold an escape; most cell texts hold none and are left alone.
inline bool mayHoldCellEscape(std::string_view text) {
    return text.find("_x") != std::string_view::npos;
}

// Decodes the escapes of the text in place (the text never grows). An escaped surrogate that is not one
// half of an escaped pair, high then low, becomes U+FFFD: alone it is no character.
void decodeCellEscapes(std::u16string& text);
