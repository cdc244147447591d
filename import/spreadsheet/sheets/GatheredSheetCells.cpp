#include "import/spreadsheet/sheets/GatheredSheetCells.h"

#include <new>

#include "foundation/CFail.h"
#include "foundation/SourceUnits.h"
#include "foundation/StopPollCounter.h"
#include "foundation/memory/ReleaseAfterStop.h"

namespace {

std::uint64_t placeKey(const CellPosition& position) {
    return (static_cast<std::uint64_t>(position.row) << 32) | static_cast<std::uint32_t>(position.column);
}

}  // namespace

GatheredSheetCells::GatheredSheetCells(const std::function<const SheetCell*()>& nextCell, CellPosition last) {
    try {
        gather(nextCell, last);
    } catch (const CFail&) {
        // A million cells take a while to free: a stopped conversion does not wait for them.
        if (failureBeingHandledIsStop()) releaseMovedAfterStop(cells, true);
        throw;
    }
}

void GatheredSheetCells::gather(const std::function<const SheetCell*()>& nextCell, CellPosition last) {
    // A sheet of a million cells out of order is gathered for seconds before the first is written.
    StopPollCounter stopPolls;
    while (const SheetCell* cell = nextCell()) {
        stopPolls.step(__LINE__, unit::kXLMLImport);
        if (cell->position.row > last.row || cell->position.column > last.column) continue;
        // The reader keeps its record for the next cell, so this one is copied; a later cell at the same
        // place replaces it.
        SheetCell& kept = cells[placeKey(cell->position)];
        kept.position = cell->position;
        kept.rowStyle = cell->rowStyle;
        kept.style = cell->style;
        kept.type = cell->type;
        kept.hasValue = cell->hasValue;
        kept.value = cell->value;
        kept.hasInlineText = cell->hasInlineText;
        kept.inlineText = cell->inlineText;
        kept.runs.clear();
        for (const InlineRun& run : cell->runs) {
            InlineRun& copy = kept.runs.emplace_back();
            copy.text = run.text;
            if (run.properties) {
                copy.properties.reset(xmlCopyNode(run.properties.get(), 1));
                if (!copy.properties) throw std::bad_alloc();
            }
        }
    }
}

const SheetCell* GatheredSheetCells::next() {
    if (!started) {
        started = true;
        handedOut = cells.begin();
    } else if (handedOut != cells.end()) {
        ++handedOut;
    }
    return handedOut != cells.end() ? &handedOut->second : nullptr;
}
