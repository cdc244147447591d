/*
 * Finds a run's font in two steps: its script hint selects an id, which getFont looks up.
 */
#include "export/RunFont.h"

#include "model/params/ParamBlockTables.h"
#include "model/params/XParamBlock.h"
#include "model/records/character/XForm.h"

const XFont* runFont(const XForm& form, const XParamBlock& block) {
    return getFont(selectFontByHint(form), &block);
}
