#pragma once
// A list number as a reader sees it in the level's number format: "iv", "4th", "Fourth", "④", "四",
// "ד" … One table holds a row per format (ListNumberText.cpp); each family of number systems keeps
// its own file. A number a system cannot write (below its first number, past its last) is written in
// decimal, as Word writes it; a format the table does not know counts in decimal too. Number words are
// English: the program has no other language's.
#include <cstdint>
#include <string>

std::u16string listNumberText(std::int32_t value, std::int16_t format);
