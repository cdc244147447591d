/*
 * Decides from a local name and a namespace URI whether an element is a sheet's and whether a root
 * may hold cells, the second test building on the first.
 */
#include "import/spreadsheet/sheets/SheetNames.h"

#include <cstring>

#include "foundation/text/NameCompare.h"

namespace {
constexpr const char* kSpreadsheetUris[] = {"http://schemas.openxmlformats.org/spreadsheetml/2006/main",
                                            "http://purl.oclc.org/ooxml/spreadsheetml/main"};
// Excel's namespace for the parts it adds to a workbook package, its macro sheet's root among them.
constexpr const char* kExcelMainUri = "http://schemas.microsoft.com/office/excel/2006/main";
constexpr const char* kCellSheetRoots[] = {"worksheet", "dialogsheet", "macrosheet"};
}  // namespace

bool isSheetElement(const char* localName, const char* uri, const char* name) {
    if (localName == nullptr || (name != nullptr && compareNames(localName, name) != 0)) return false;
    // A null URI passes as no namespace; any other must equal a known one exactly.
    if (uri == nullptr) return true;
    for (const char* known : kSpreadsheetUris)
        if (std::strcmp(uri, known) == 0) return true;
    return false;
}

bool isCellSheetRoot(const char* localName, const char* uri) {
    if (localName == nullptr) return false;
    // This namespace is settled here: a macrosheet passes, while a worksheet in it is refused
    // without reaching the loop.
    if (uri != nullptr && std::strcmp(uri, kExcelMainUri) == 0) return compareNames(localName, "macrosheet") == 0;
    for (const char* root : kCellSheetRoots)
        if (isSheetElement(localName, uri, root)) return true;
    return false;
}
