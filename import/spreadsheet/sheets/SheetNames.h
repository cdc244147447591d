#pragma once
// Name tests shared by the two passes over a worksheet part, which see names and namespace URIs as the
// parser gives them rather than as tree nodes.

// True when the element is in the SpreadsheetML namespace (transitional or strict) or in none, and,
// when name is given, has that local name (name rule).
bool isSheetElement(const char* localName, const char* uri, const char* name);
