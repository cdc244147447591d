#pragma once
// Whether any style of the document states a field of its character or paragraph part, its
// table-condition parts included. The body leaves a word at its default out only where no style could
// lend the field another value: a reader gives a paragraph or run the values of its style (or of the
// default style) for every word it leaves unsaid.
#include "model/params/XParamBlock.h"

// bit: a change bit of the character record (XForm) or of the paragraph record (XRule).
bool anyStyleStatesCharacterField(const XParamBlock& block, int bit);
bool anyStyleStatesParagraphField(const XParamBlock& block, int bit);
