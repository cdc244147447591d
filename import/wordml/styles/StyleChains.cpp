// Styles applied through their basedOn chains: the farthest ancestor first, the named style last, each
// merged field by field into the records a reader is filling (PropertyMerges.h). The chain operations
// write the named style's index into the record's styleTag (-1 for an identifier that names no style)
// unless the caller keeps the tag, as the resets to the default styles do. A table cell gets the default
// cells of its table style's chain, then the conditional parts of the named style that its mask selects.
#include <algorithm>
#include <cstddef>

#include "foundation/FieldMask.h"
#include "import/PartProblems.h"
#include "import/wordml/CWordMLImporter.h"
#include "import/wordml/properties/PropertyMerges.h"
#include "import/wordml/styles/TStyleStack.h"
#include "import/wordml/styles/TStylesArray.h"
#include "model/params/XParamBlock.h"

namespace {

// The parts a cell's mask selects, in the order they are laid on: later parts override earlier ones,
// so columns override rows, bands override both and corner cells override everything.
constexpr std::int16_t kSelectableParts[] = {
    tablepart::kFirstRow,        tablepart::kLastRow,         tablepart::kFirstColumn,   tablepart::kLastColumn,
    tablepart::kBand1Vertical,   tablepart::kBand2Vertical,   tablepart::kBand1Horizontal, tablepart::kBand2Horizontal,
    tablepart::kNorthEastCell,   tablepart::kNorthWestCell,   tablepart::kSouthEastCell, tablepart::kSouthWestCell,
};

constexpr std::int16_t kKeepTag = 1;

XRow* cellAt(XRows* rows, std::int16_t position) {
    if (rows == nullptr || position < 0 || position >= kMaxRowCells) return nullptr;
    return &rows->cells[position];
}

}  // namespace

// The chain is made in the caller's place: it holds room for the longest chain, and every paragraph,
// table row and cell asks for one.
StyleChain CWordMLImporter::styleChain(const char* styleId) {
    StyleChain chain = styles != nullptr ? styles->chainOf(styleId) : StyleChain();
    if (chain.cut() || chain.cameRound()) tellStyleChain(chain, styleId);
    // The styles the walk reads from the table stay unpacked for the next walk of the chain.
    const auto length = static_cast<std::size_t>(std::max<std::int16_t>(chain.size(), 0));
    if (block != nullptr && block->styles != nullptr && length > CStyleArray::kUnpackedKept)
        block->styles->keepUnpacked(length);
    return chain;
}

// A chain longer than the stack holds keeps its nearest styles, and one that comes round stops before the
// style it met again: the first of each in a file is told.
void CWordMLImporter::tellStyleChain(const StyleChain& chain, const char* styleId) {
    bool& told = chain.cut() ? styleChainCutTold : styleChainLoopTold;
    if (told || block == nullptr) return;
    told = true;
    const TStyle* style = styles->findStyle(styleId);
    const std::string name = style != nullptr && !style->name.empty() ? style->name : std::string(styleId);
    if (chain.cut()) {
        warnStyleChainCut(*block, name, TStyleStack::kCapacity);
    } else {
        warnStyleChainLoop(*block, name, chain.size());
    }
}

std::int32_t CWordMLImporter::styleTagOf(const char* styleId) const {
    return styles != nullptr ? styles->styleIndex(styleId) : -1;
}

StyleRecord CWordMLImporter::styleRecord(const TStyle& style) const {
    // The record the style holds is shared without being owned: the style outlives every chain walk.
    if (style.held != nullptr) return borrowStyleRecord(*style.held);
    if (!style.packed.empty()) return unpackStyleRecord(style.packed);
    if (block == nullptr || block->styles == nullptr) return nullptr;
    return block->styles->get(style.tablePosition);
}

void CWordMLImporter::applyStyleChain(const char* styleId, XPage* page, std::int16_t keepTag) {
    if (page == nullptr) return;
    if (keepTag != kKeepTag) page->styleTag = styleTagOf(styleId);
    for (const TStyle* style : styleChain(styleId)) {
        const StyleRecord record = styleRecord(*style);
        if (record != nullptr && mergeProperties(page, &record->stylePage)) ++sectionRecordMerges;
    }
}

// The chain goes on as the overlay made of it, once the styles are published: merged style by style,
// it cost more than anything else a paragraph's properties ask for.
void CWordMLImporter::applyParagraphStyleChain(const char* styleId, XPage* page, XRule* rule, XForm* form,
                                               std::int16_t keepTag) {
    const TStyle* named = styles != nullptr ? styles->findStyle(styleId) : nullptr;
    if (rule != nullptr && keepTag != kKeepTag) rule->styleTag = named != nullptr ? named->index : -1;
    if (named == nullptr) return;  // an identifier the sheet lacks has no chain
    layChainThroughOverlay(paragraphStyleOverlays, styleId, named, page, rule, form);
}

void CWordMLImporter::layChainThroughOverlay(StyleOverlays& overlays, const char* styleId, const TStyle* named,
                                             XPage* page, XRule* rule, XForm* form) {
    StyleOverlay* overlay = overlays.kept(named);
    if (overlay == nullptr) {
        overlay = overlays.makeFor(named);
        if (overlay == nullptr) {
            layChainStyleByStyle(styleId, page, rule, form);
            return;
        }
        layChainStyleByStyle(styleId, &overlay->page, &overlay->rule, &overlay->form);
    }
    if (page != nullptr && mergeProperties(page, &overlay->page)) ++sectionRecordMerges;
    if (rule != nullptr) mergeRuleProperties(rule, &overlay->rule);
    if (form != nullptr) mergeFormProperties(form, &overlay->form, FaceMerge::kReplace);
}

void CWordMLImporter::layChainStyleByStyle(const char* styleId, XPage* page, XRule* rule, XForm* form) {
    for (const TStyle* style : styleChain(styleId)) {
        const StyleRecord record = styleRecord(*style);
        if (record == nullptr) continue;
        if (page != nullptr && mergeProperties(page, &record->stylePage)) ++sectionRecordMerges;
        if (rule != nullptr) mergeRuleProperties(rule, &record->styleRule);
        if (form != nullptr) mergeFormProperties(form, &record->styleForm, FaceMerge::kReplace);
    }
}

void CWordMLImporter::applyCharacterStyleChain(const char* styleId, XForm* form, std::int16_t keepTag,
                                               std::int16_t faceMode) {
    if (form == nullptr) return;
    if (keepTag != kKeepTag) form->styleTag = styleTagOf(styleId);
    const FaceMerge faces = faceMode == 1 ? FaceMerge::kAdd : FaceMerge::kReplace;
    if (faces == FaceMerge::kAdd) {
        if (const XForm* overlay = characterStyleOverlay(styleId)) {
            mergeFormProperties(form, overlay, FaceMerge::kAdd);
            return;
        }
    }
    layCharacterChain(styleId, form, faces);
}

void CWordMLImporter::layCharacterChain(const char* styleId, XForm* form, FaceMerge faces) {
    for (const TStyle* style : styleChain(styleId)) {
        if (const StyleRecord record = styleRecord(*style)) mergeFormProperties(form, &record->styleForm, faces);
    }
}

const XForm* CWordMLImporter::characterStyleOverlay(const char* styleId) {
    const TStyle* named = styles != nullptr ? styles->findStyle(styleId) : nullptr;
    if (named == nullptr) return nullptr;
    if (const XForm* overlay = characterStyleOverlays.kept(named)) return overlay;
    XForm* made = characterStyleOverlays.makeFor(named);
    if (made != nullptr) layCharacterChain(styleId, made, FaceMerge::kAdd);
    return made;
}

void CWordMLImporter::applyTableStyleChain(const char* styleId, XRule* rule, XForm* form, XRows* rows,
                                           std::int16_t keepTag) {
    if (rows != nullptr && keepTag != kKeepTag) rows->styleTag = styleTagOf(styleId);
    // Without a row set, what the chain gives the records is its overlay. With one, each style goes on
    // whole in turn: a style's own row set is its record's, which the record's merge may overwrite.
    if (rows == nullptr) {
        if (const TStyle* named = styles != nullptr ? styles->findStyle(styleId) : nullptr)
            layChainThroughOverlay(tableStyleOverlays, styleId, named, nullptr, rule, form);
        return;
    }
    for (const TStyle* style : styleChain(styleId)) {
        const StyleRecord record = styleRecord(*style);
        if (record == nullptr) continue;
        if (rule != nullptr) mergeRuleProperties(rule, &record->styleRule);
        if (form != nullptr) mergeFormProperties(form, &record->styleForm, FaceMerge::kReplace);
        if (rows != nullptr) mergeRowsProperties(rows, &record->styleRule.rows);
    }
}

void CWordMLImporter::applyCellStyleChain(const char* styleId, XRows* rows, std::int16_t cellPosition) {
    XRow* cell = cellAt(rows, cellPosition);
    if (cell == nullptr) return;
    for (const TStyle* style : styleChain(styleId)) {
        const StyleRecord record = styleRecord(*style);
        if (record == nullptr) continue;
        const XRows& styleRows = record->styleRule.rows;
        mergeCellProperties(styleRows.changeBits, cell, &styleRows.defRow);
    }
}

void CWordMLImporter::applyTableStyleTextParts(const char* styleId, std::int16_t mask, XForm* form) {
    if (mask == 0 || form == nullptr || styles == nullptr) return;
    const TStyle* style = styles->findStyle(styleId);
    if (style == nullptr) return;
    for (const std::int16_t kind : kSelectableParts) {
        if ((mask & kind) == 0) continue;
        if (const TStyle* part = style->parts.findPart(kind)) mergeFormProperties(form, &part->form(), FaceMerge::kReplace);
    }
}

// Only the named style's own parts apply, not those of its ancestors.
void CWordMLImporter::applyTableStyleParts(const char* styleId, std::int16_t mask, XRows* rows, std::int16_t cellPosition) {
    XRow* cell = cellAt(rows, cellPosition);
    if (mask == 0 || cell == nullptr || styles == nullptr) return;
    const TStyle* style = styles->findStyle(styleId);
    if (style == nullptr) return;
    for (const std::int16_t kind : kSelectableParts) {
        if ((mask & kind) == 0) continue;
        if (const TStyle* part = style->parts.findPart(kind))
            mergeCellProperties(part->rule().rows.changeBits, cell, &part->rule().rows.defRow);
    }
}
