#pragma once
// What the main part of a package is to the document, for finding it and for telling a missing one.
#include <cstdint>

enum class MainPartKind : std::int8_t { document, workbook };
