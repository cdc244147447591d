#pragma once
// A paragraph's formatting words, as the RTF body states them after "\pard" for every paragraph and
// as style and list-level writers reuse them: borders, keeping, widow control, outline level,
// direction and alignment, indents, spacing, tabs, shading, frame and list reference. Ends with a
// control word; the caller ends the sequence.
#include <cstdint>

#include "model/records/paragraph/XRule.h"

class CRTFFile;
struct XParamBlock;

// After "\pard" a reader has a paragraph that runs left to right, aligned left, without space before or
// after, in single lines. With defaultsUnsaid (right after "\pard", where no style states those fields:
// rtfParagraphDefaultsGoUnsaid) a paragraph of such values leaves those words out.
void writeRTFParagraphProperties(CRTFFile& out, const XParamBlock& block, const XRule& rule,
                                 bool defaultsUnsaid = false);
// The tab stops, at most kMaxTabs of them.
void writeRTFTabStops(CRTFFile& out, const XTabs& tabs);
// The words that the writer of a record's changed fields (RTFParagraphPropertyChanges.h) shares.
// "\box" where the border type has its box bit (0x10) set: a border around the paragraph.
void writeRTFBoxWord(CRTFFile& out, std::int16_t borderType);
// "ql", "qc", "qr" or "qj"; left for any value outside 0 to 3.
const char* rtfJustificationWord(std::int16_t justification);
// An outline level (1 is the top) or, from 256 on, a subdocument holding the level value - 256.
void writeRTFOutlineLevel(CRTFFile& out, std::int16_t outlineLevelOrSubdocument);
// The space before ("sb") or after ("sa") a paragraph in twips, then whether the reader sizes it
// itself ("sbauto1", "saauto1"), which stands over the amount where the reader knows the word.
void writeRTFParagraphSpace(CRTFFile& out, const char* word, std::int16_t value, std::int16_t unit);
