#pragma once
// Worksheet parts written out in the tests of the readers of a sheet's cells.
#include <string>

namespace worksheettest {

inline const std::string kNamespace = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";

// A worksheet root in the SpreadsheetML namespace around the given content.
inline std::string sheet(const std::string& inside) { return "<worksheet " + kNamespace + ">" + inside + "</worksheet>"; }

}  // namespace worksheettest
