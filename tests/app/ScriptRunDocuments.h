#pragma once
// The smallest inputs a script's run converts in the tests: a Word 2003 XML document of one paragraph,
// and the one row of a worksheet holding one text cell.
#include <string>

namespace apptest {

inline std::string wordDocumentOf(const std::string& text) {
    return "<?xml version=\"1.0\"?>\n<w:wordDocument xmlns:w=\"http://schemas.microsoft.com/office/word/2003/wordml\">"
           "<w:body><w:p><w:r><w:t>" + text + "</w:t></w:r></w:p></w:body></w:wordDocument>";
}

inline std::string rowOfOneCell(const std::string& text) {
    return "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>" + text + "</t></is></c></row>";
}

}  // namespace apptest
