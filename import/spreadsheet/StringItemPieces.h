#pragma once
// The text of a string item (an "si" of the shared strings, as an inline string's "is") comes in pieces,
// each in its turn: its plain text ("t") and its rich-text runs ("r": the run's first "t" is its text,
// its "rPr" its font). The schema puts the plain text first and the runs after it, and spreadsheet
// programs show them one after the other ("ARREST BOOKINGS for " then a run "01/30/17"). Phonetic runs
// ("rPh") are a reading guide shown above East Asian text, not part of it, and are no pieces; nor is
// anything else an item holds.
#include <libxml/tree.h>

// Whether the child of an item is a piece of its text.
bool isStringPiece(const xmlNode* child);
// The piece's text element: a plain text itself, or a run's first "t"; null for a run without text and
// for a child that is no piece.
const xmlNode* stringPieceText(const xmlNode* piece);
// The piece's font: a run's first "rPr"; null for plain text, which shows in the cell's own font.
const xmlNode* stringPieceProperties(const xmlNode* piece);
