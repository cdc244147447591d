#pragma once
// The XML namespaces of the workbook packages the tests write: the spreadsheet markup's and the
// relationships'.
#include <string>

namespace apptest {

inline const std::string kSpreadsheetMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
inline const std::string kOfficeRelationships = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

}  // namespace apptest
