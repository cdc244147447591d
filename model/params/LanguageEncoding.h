#pragma once
// The text encoding (Apple text-encoding number) that goes with a Windows language id; the export
// engine applies it to the language of the runs it delivers.
#include <cstdint>
#include <vector>

// The id is taken as a signed 16-bit value; an id without an encoding of its own gives 1280 (Windows
// Latin 1).
std::uint32_t languageEncoding(std::int32_t languageId);

// Every encoding a language gives, each once: Windows Latin 1 first, then the others in the order the
// table meets them. These are the code pages an 8-bit text writer writes.
std::vector<std::uint32_t> everyLanguageEncoding();
