#include "export/CUnicodeExtruder.h"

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

CUnicodeExtruder::CUnicodeExtruder(CFile* file) : pending(unit::kUnicodeExport), file(file) {}

void CUnicodeExtruder::writeRun(const char16_t* units, std::int32_t length) {
    for (std::int32_t index = 0; index < length; ++index) {
        stopPolls.step(__LINE__, unit::kUnicodeExport);
        const char16_t unit = units[index];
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
}

void CUnicodeExtruder::flush() {
    pending.flush(file);
}
