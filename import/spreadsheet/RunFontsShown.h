#pragma once
// Whether the runs of a rich-text cell keep their own fonts in the sheet's story, or go in the cell's.
//
// A run's font reaches the story as its face, size and colour, and of the writers only RTF shows them:
// CSV writes the text alone, and the text writers, which also ask a run's font whether it is the Symbol
// font, never see a rich-text run's font name (the sheet's story names no font). Each run kept costs
// the storage a run record of some 220 bytes (its element, its name and its attributes), four a
// string in a table of rich text: a workbook of 200,000 such strings peaked at 249 MB written to CSV,
// 155 MB of it those records, and peaks at 136 MB with its runs in their cells' fonts. Written to CSV,
// text or UTF-16 text, the pieces of a string therefore go in the cell's font, and join as plain cells
// do; the converted file is the same byte for byte.
//
// The fonts are kept when the output is not known to be one of those writers, and when the storage is
// shown as the intermediate XML, which is to hold what the workbook says.
// outputName: the writer this conversion's output goes to (an exporter's name), or null when not known.
bool runFontsShown(const char* outputName, bool storageShown);
