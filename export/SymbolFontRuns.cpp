/*
 * A one-entry cache in front of drawsSymbolCodePage, keyed by font id and table address.
 */
#include "export/SymbolFontRuns.h"

#include "export/RunFont.h"
#include "export/SymbolFontText.h"
#include "model/params/XParamBlock.h"
#include "model/records/character/XForm.h"

bool SymbolFontRuns::inSymbolFont(const XForm& form, const XParamBlock& block) {
    const std::int16_t runFontId = selectFontByHint(form);
    // An id means something only within its table, so a change of either looks the font up again.
    if (!known || runFontId != font || block.fonts != table) {
        symbol = drawsSymbolCodePage(runFont(form, block));
        font = runFontId;
        table = block.fonts;
        known = true;
    }
    return symbol;
}
