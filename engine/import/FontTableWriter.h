#pragma once
// The element "FONTS" under "Zevozav": "fontLength" and one "FONT%03d" child per font of the block's
// table, in table order, each with all thirteen "XFont_" attributes; the element's name carries the
// font's 0-based place. Every font is first numbered (numberFonts), which keeps the places an importer
// left free in fontRTFNumber.
#include "model/params/XParamBlock.h"
#include "model/storage/CStream.h"

void writeFontTable(XParamBlock& block, CStream& documentElement);
