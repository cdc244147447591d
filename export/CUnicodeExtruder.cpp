/*
 * Turns runs of story units into the 16-bit units of the output file. Document text is translated
 * unit by unit straight into the pending output. Sheet text is first gathered in a held cell,
 * which may span several runs, and is translated only when a unit that ends the cell, or a flush,
 * arrives. The caller must flush at the end, or the held cell and the pending units never reach
 * the file.
 */
#include "export/CUnicodeExtruder.h"

#include <span>

#include "export/SheetCellQuoting.h"
#include "foundation/FailureCode.h"
#include "foundation/SourceUnits.h"
#include "model/story/StoryKinds.h"

namespace {

// Units from here up are text; below it only tabs and line structure are written.
constexpr char16_t kFirstTextUnit = 28;
constexpr char16_t kCarriageReturn = 13;
constexpr char16_t kLineFeed = 10;
constexpr char16_t kNonBreakingHyphen = u'\u2011';

bool endsLine(char16_t unit) {
    return storycode::isBreak(unit) || unit == storycode::kParagraphEnd ||
           unit == storycode::kCellEnd;
}

}  // namespace

CUnicodeExtruder::CUnicodeExtruder(CFile* file, TextLayout layout)
    : pending(unit::kUnicodeExport), file(file), layout(layout) {}

void CUnicodeExtruder::writeRun(const char16_t* units, std::int32_t length) {
    if (layout == TextLayout::kSheet) {
        holdCellUnits(units, length);
        return;
    }
    writeUnits(units, length);
}

void CUnicodeExtruder::writeUnits(const char16_t* units, std::int32_t length) {
    for (std::int32_t index = 0; index < length; ++index) writeUnit(units[index]);
}

// A line end becomes two units, and a control unit that no branch names is dropped without a
// trace.
void CUnicodeExtruder::writeUnit(char16_t unit) {
    stopPolls.step(__LINE__, unit::kUnicodeExport);
    if (unit >= kFirstTextUnit || unit == storycode::kTab) {
        pending.put(unit);
    } else if (unit == storycode::kNonBreakingHyphen) {
        // The hyphen stays visible, and keeps its words together for whoever reads the text on.
        pending.put(kNonBreakingHyphen);
    } else if (endsLine(unit)) {
        pending.put(kCarriageReturn);
        pending.put(kLineFeed);
    }
}

void CUnicodeExtruder::writeCharacter(char16_t character) {
    if (layout == TextLayout::kSheet) {
        raisingOutOfMemory(__LINE__, unit::kUnicodeExport, [&] {
            // The mark goes in front of the character so that the walk over the held cell hands it
            // out untranslated; the two must stay adjacent.
            cell += sheetcell::heldEscape<char16_t>;
            cell += character;
        });
        return;
    }
    stopPolls.step(__LINE__, unit::kUnicodeExport);
    pending.put(character);
}

// The code of an escaped unit that comes as text is held escaped, as itself: it is text to this writer.
void CUnicodeExtruder::holdCellUnits(const char16_t* units, std::int32_t length) {
    // Marks the first unit not yet held. In a run of five units whose third ends the cell, units 0
    // and 1 are appended at index 2, start becomes 3, and the last append takes units 3 and 4.
    std::int32_t start = 0;
    for (std::int32_t index = 0; index < length; ++index) {
        const char16_t unit = units[index];
        const bool ends = sheetcell::endsCell(unit);
        if (!ends && unit != sheetcell::heldEscape<char16_t>) continue;
        raisingOutOfMemory(__LINE__, unit::kUnicodeExport, [&] {
            cell.append(units + start, units + index);
            if (!ends) cell.append(2, unit);
        });
        start = index + 1;
        if (!ends) continue;
        // The cell goes out before the unit that ended it, so any closing quote stands ahead of
        // the separator.
        writeCell();
        writeUnit(unit);
    }
    raisingOutOfMemory(__LINE__, unit::kUnicodeExport, [&] { cell.append(units + start, units + length); });
}

void CUnicodeExtruder::writeHeldUnits(std::u16string_view units) {
    sheetcell::walkHeldCell(
        std::span<const char16_t>(units),
        [&](std::size_t from, std::size_t length) {
            writeUnits(units.data() + from, static_cast<std::int32_t>(length));
        },
        [&](char16_t character) { putQuotingUnit(character); });
}

void CUnicodeExtruder::writeCell() {
    const std::span<const char16_t> units(cell);
    if (sheetcell::needsQuotes(units)) {
        // The last callback receives style offsets, which this writer has no use for.
        sheetcell::writeQuotedCell(
            units, [&](char16_t unit) { putQuotingUnit(unit); }, [&](char16_t unit) { writeUnit(unit); },
            [](std::size_t) {});
    } else {
        writeHeldUnits(cell);
    }
    cell.clear();
}

void CUnicodeExtruder::putQuotingUnit(char16_t unit) {
    stopPolls.step(__LINE__, unit::kUnicodeExport);
    pending.put(unit);
}

void CUnicodeExtruder::flush() {
    writeCell();
    pending.flush(file);
}

void CUnicodeExtruder::flushFullBlock() {
    // Unlike a full flush, this leaves the held cell alone: it is asked between runs, when the
    // cell may still be growing and its need for quotes is undecided.
    if (pending.fillsBlock()) pending.flush(file);
}
