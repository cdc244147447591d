#pragma once
// A shared-strings part's text read into a table as the importer reads the part: child by child.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "import/spreadsheet/CStringsArray.h"
#include "package/xml/StoppableXmlRead.h"

namespace sharedstringstest {

inline const std::string kSpreadsheetNamespace = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

inline std::unique_ptr<CStringsArray> readSharedStrings(const std::string& part) {
    auto table = std::make_unique<CStringsArray>();
    xmlDoc* document = readXmlChildByChild(part.data(), static_cast<int>(part.size()), "sharedStrings.xml",
                                           XML_PARSE_NOERROR | XML_PARSE_NOWARNING, nullptr,
                                           [&table](xmlNode* root) { table->addItemsOf(root); });
    EXPECT_NE(document, nullptr) << "the part is well-formed";
    xmlFreeDoc(document);
    table->finishPart();
    return table;
}

}  // namespace sharedstringstest
