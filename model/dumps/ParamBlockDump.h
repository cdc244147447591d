#pragma once
// The parameter-block dump: while the main window's hidden option "Dump XParamBlocks" is on (the
// preferences' dumpParamBlocks, which its check box sets and the preferences file keeps), the import
// engine calls dumpXParamBlock after every text-run request, with the name of the input file, the block
// and the number of the request within the current story (1 for the first).
//
// Each call writes "ParamBlock%03d.txt" (ParamBlock001.txt for number 1) into the folder
// "blocks of '<input name without its extension>'" in the user's desktop folder, as the program finds it
// (XDG_DESKTOP_DIR in user-dirs.dirs, else ~/Desktop), replacing an older file of the same name: the run's
// text length, its first UTF-16 unit, and the dumps of the block's current character, paragraph and
// section records (RecordDumps.h). The folder and every missing folder above it, the desktop folder
// included, are made as needed; a file standing in the place of one is never removed.
//
// A diagnostic never harms the conversion: nothing here raises. When the folder cannot be made or the
// dump cannot be written, one line on standard error, and in the log when one is given, names the
// folder (or the dump) and the reason. A failure is told once: the same line to the same log is not
// repeated until a dump succeeds, so a document of a thousand runs gives one line, not a thousand.
#include <cstdint>

#include "foundation/text/PascalWString.h"
#include "model/params/XParamBlock.h"

class CFile;

void dumpXParamBlock(const PascalWString& source, const XParamBlock& block, std::int16_t number,
                     CFile* log = nullptr);
