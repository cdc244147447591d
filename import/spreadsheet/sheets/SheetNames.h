#pragma once
// Name tests shared by the two passes over a sheet part, which see names and namespace URIs as the
// parser gives them rather than as tree nodes.

// True when the element is in the SpreadsheetML namespace (transitional or strict) or in none, and,
// when name is given, has that local name (name rule).
bool isSheetElement(const char* localName, const char* uri, const char* name);

// True when the element is the root of a sheet whose "sheetData" may hold cells: a worksheet, a dialog
// sheet or an Excel 4 macro sheet as isSheetElement takes them, or a macro sheet in Excel's own namespace,
// where Excel writes it (its children in the SpreadsheetML namespace). A chart sheet holds none.
bool isCellSheetRoot(const char* localName, const char* uri);
