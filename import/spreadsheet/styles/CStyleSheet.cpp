#include "import/spreadsheet/styles/CStyleSheet.h"

#include <libxml/parser.h>

#include <new>

#include "foundation/CFail.h"
#include "foundation/SourceUnits.h"
#include "import/spreadsheet/numberformat/FormatStrings.h"
#include "package/xml/StoppableXmlRead.h"
#include "package/xml/XmlElementSearch.h"
#include "package/xml/XmlNodeHelpers.h"

namespace {

// Far more than the program's own table styles take.
constexpr std::size_t kMostBuiltInTableStyleBytes = 1 << 20;

// The children of the first element of that name below the root, depth first.
template <typename Reader>
void forEachChild(const xmlNode* root, const char* listName, const char* itemName, Reader read) {
    xmlNode* list = xmlFindElement(root->children, nullptr, listName, 1);
    if (list == nullptr) return;
    for (const xmlNode* child = list->children; child != nullptr; child = child->next)
        if (xmlIsElementNamed(child, nullptr, itemName)) read(child);
}

}  // namespace

CStyleSheet::CStyleSheet(xmlDoc* parsed, const std::string& builtInTableStyles) : document(parsed) {
    root = document ? xmlDocGetRootElement(document.get()) : nullptr;
    if (!xmlIsElement(root, nullptr, "styleSheet")) throwFail(result::kNullObject, __LINE__, unit::kXLMLImport);
    readNumFmts();
    readFonts();
    readFills();
    readBorders();
    readTableStyles(builtInTableStyles);
    collectXfs("cellXfs", cellXfs);
    resolved.resize(cellXfs.size());
    defaultStyle.reset();
}

void CStyleSheet::readNumFmts() {
    for (std::int32_t id = 0; id < kBuiltInFormatCount; ++id) {
        CNumFmt builtIn;
        builtIn.setBuiltin(id);
        numFmts.add(builtIn);
    }
    forEachChild(root, "numFmts", "numFmt", [this](const xmlNode* element) {
        CNumFmt format;
        format.read(element);
        numFmts.add(format);
    });
}

void CStyleSheet::readFonts() {
    forEachChild(root, "fonts", "font", [this](const xmlNode* element) { fonts.emplace_back().read(element); });
}

void CStyleSheet::readFills() {
    forEachChild(root, "fills", "fill", [this](const xmlNode* element) { fills.emplace_back().read(element); });
}

void CStyleSheet::readBorders() {
    forEachChild(root, "borders", "border", [this](const xmlNode* element) { borders.emplace_back().read(element); });
}

void CStyleSheet::readTableStyles(const std::string& builtInTableStyles) {
    // The program's own styles first; without a readable file there are none, and the workbook's are
    // read all the same.
    if (!builtInTableStyles.empty()) {
        builtInDocument.reset(readProgramXmlFile(builtInTableStyles, kMostBuiltInTableStyleBytes,
                                                 XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
        const xmlNode* builtInRoot = builtInDocument ? xmlDocGetRootElement(builtInDocument.get()) : nullptr;
        if (xmlIsElement(builtInRoot, nullptr, "tableStyles")) {
            for (const xmlNode* child = builtInRoot->children; child != nullptr; child = child->next) {
                if (!xmlIsElement(child, nullptr, "tableStyle")) continue;
                auto style = std::make_unique<CTableStyle>();
                style->read(child, nullptr);
                tableStyleList.append(std::move(style));
            }
        }
    }
    const xmlNode* dxfs = xmlFindElement(root->children, nullptr, "dxfs", 1);
    forEachChild(root, "tableStyles", "tableStyle", [this, dxfs](const xmlNode* element) {
        auto style = std::make_unique<CTableStyle>();
        style->read(element, dxfs);
        tableStyleList.append(std::move(style));
    });
}

void CStyleSheet::collectXfs(const char* listName, std::vector<const xmlNode*>& xfs) {
    forEachChild(root, listName, "xf", [&xfs](const xmlNode* element) { xfs.push_back(element); });
}

// The cell's "xf" alone, as spreadsheet programs show a cell: its number format, font, fill and border by
// their ids, whatever its apply flags say, and never its named style's. The flags only tell an editor which
// of the xf's formatting a later change to that named style may overwrite; a workbook saves every cell
// format whole, so 1.1 under an xf of format "0" with applyNumberFormat="0" shows 1 as it does there.
const CStyle& CStyleSheet::makeStyle(std::int32_t index) {
    // A format the part does not have (no "cellXfs" at all, or an index past its end) shows the cell
    // with the defaults rather than failing the workbook.
    if (index < 0 || static_cast<std::size_t>(index) >= cellXfs.size()) return defaultStyle;
    std::unique_ptr<CStyle>& slot = resolved[static_cast<std::size_t>(index)];
    auto style = std::make_unique<CStyle>();
    style->reset();
    style->read(cellXfs[static_cast<std::size_t>(index)]);
    if (const CNumFmt* format = numFmts.findById(style->numFmtId)) style->numFmt = *format;
    const auto pick = [](const auto& list, std::int32_t id, auto& target) {
        if (id >= 0 && static_cast<std::size_t>(id) < list.size()) target = list[static_cast<std::size_t>(id)];
    };
    pick(fonts, style->fontId, style->font);
    pick(fills, style->fillId, style->fill);
    pick(borders, style->borderId, style->border);
    slot = std::move(style);
    return *slot;
}
