#pragma once
// The page-size code initXPage takes for the 8.5 x 11 inch page: the page of a section record that
// nothing in the document has sized yet.
#include <cstdint>

constexpr std::int16_t kLetterPageCode = 2;
