/*
 * Writes the block's style table as nested elements, each style going through writeStyle, which
 * calls itself for the sub-styles. The block is handed down to every record writer, so all styles
 * add to the same state there. A record writer's error is passed to throwIfError at once, before
 * the style's attributes are written.
 */
#include "engine/import/StyleElementWriter.h"

#include "foundation/CFail.h"
#include "foundation/SourceUnits.h"
#include "model/records/RecordWriting.h"
#include "model/records/character/XFormWriter.h"
#include "model/records/paragraph/XRuleWriter.h"
#include "model/records/section/XPageWriter.h"
#include "model/storage/IndexedName.h"
#include "model/tables/CStyleArray.h"

void writeStyle(CStream& parent, std::int32_t index, const XStyle& style, XParamBlock* block, int depth) {
    ChildElement element(parent, IndexedName("STYLE%03d", index).c_str());
    {
        // The inner braces end each child element before the next one is begun.
        ChildElement form(*element, "styleForm");
        throwIfError(writeXForm(&*form, &style.styleForm, block), __LINE__, unit::kImportEngine);
    }
    {
        ChildElement rule(*element, "styleRule");
        throwIfError(writeXRule(&*rule, &style.styleRule, block), __LINE__, unit::kImportEngine);
    }
    {
        ChildElement page(*element, "stylePage");
        throwIfError(writeXPage(&*page, &style.stylePage, block), __LINE__, unit::kImportEngine);
    }
    element->writeValues(nullptr, 0,
                         "XStyle_styleAttr %d XStyle_styleType %d XStyle_styleFlag %d XStyle_styleIndx %l "
                         "XStyle_styleSort %l XStyle_styleBits %l XStyle_styleBase %l XStyle_styleNext %l "
                         "XStyle_styleLink %l XStyle_styleName %s XStyle_styleSubCount %d",
                         style.styleAttr, style.styleType, style.styleFlag, style.styleIndx, style.styleSort,
                         style.styleBits, style.styleBase, style.styleNext, style.styleLink, style.styleName,
                         style.styleSubCount);
    // The top style has depth 0, so a style at depth kMaxStyleDepth - 1 still writes its own
    // records and attributes but none of its sub-styles.
    if (depth + 1 >= kMaxStyleDepth) return;
    const int subStyles = subStyleCount(style);
    for (int sub = 0; sub < subStyles; ++sub) {
        // An empty slot is skipped without renumbering: slots 0 and 2 give STYLE000 and STYLE002.
        if (style.subStyles[sub] != nullptr) writeStyle(*element, sub, *style.subStyles[sub], block, depth + 1);
    }
}

void writeStyleTable(XParamBlock& block, CStream& documentElement) {
    const std::int32_t count = block.styles != nullptr ? block.styles->getCount() : 0;
    ChildElement styles(documentElement, "STYLES");
    styles->writeValues(nullptr, 0, "styleLength %l", count);
    for (std::int32_t index = 0; index < count; ++index) {
        // The table counts from 1 and the elements from 0, so get(1) becomes STYLE000. A record
        // that tests false leaves a gap, though styleLength still counts it.
        if (const StyleRecord style = block.styles->get(index + 1)) writeStyle(*styles, index, *style, &block);
    }
}
