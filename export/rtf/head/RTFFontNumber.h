#pragma once
// The numbers by which the RTF body refers to a run's font and character set.
#include <cstdint>

struct XForm;
struct XParamBlock;

// The fontRTFNumber of the run's font (RunFont.h) in the document's font table; for a font the table
// does not hold, the language services' fallback font number for the run's language (0 when no tables
// are loaded).
std::int16_t rtfFontNumber(const XForm& form, const XParamBlock& block);
// The RTF character set of a Windows language id; 0 for a language without one of its own.
std::int16_t rtfCharsetForLanguage(std::int16_t language);
