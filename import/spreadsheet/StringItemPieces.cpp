/*
 * Sorts the children of a string item into plain texts and runs, and finds a run's text and font
 * by a search starting at its first child; other children give false or null.
 */
#include "import/spreadsheet/StringItemPieces.h"

#include "package/xml/XmlElementSearch.h"

namespace {

bool isPlainText(const xmlNode* child) { return xmlIsElement(child, nullptr, "t") != 0; }
bool isRun(const xmlNode* child) { return xmlIsElement(child, nullptr, "r") != 0; }

const xmlNode* firstChildNamed(const xmlNode* element, const char* name) {
    return xmlFindElement(element->children, nullptr, name, 0);
}

}  // namespace

bool isStringPiece(const xmlNode* child) { return isPlainText(child) || isRun(child); }

const xmlNode* stringPieceText(const xmlNode* piece) {
    if (isPlainText(piece)) return piece;
    return isRun(piece) ? firstChildNamed(piece, "t") : nullptr;
}

const xmlNode* stringPieceProperties(const xmlNode* piece) {
    return isRun(piece) ? firstChildNamed(piece, "rPr") : nullptr;
}
