#pragma once
// What a story is to the text writers: a document's, written line by line, or a workbook sheet's,
// written cell by cell as tab-separated text (SheetCellQuoting.h).
enum class TextLayout { kDocument, kSheet };

// The layout of the sheet the export engine is writing: only a workbook names its sheets. With no
// engine bound, a document's.
TextLayout currentTextLayout();
