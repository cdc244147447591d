#pragma once
// What a story is to the text writers: a document's, written line by line, or a workbook sheet's,
// written cell by cell as tab-separated text (SheetCellQuoting.h).
#include <string>

#include "model/story/StoryKinds.h"

struct XRule;

enum class TextLayout { kDocument, kSheet };

// The layout of the sheet the export engine is writing: only a workbook names its sheets. With no
// engine bound, a document's.
TextLayout currentTextLayout();

// A drop cap (a paragraph framed as the large first letter of the next) is read as the start of the
// paragraph it stands in: its own paragraph end would put the letter on a line of its own.
bool joinsNextParagraph(const XRule& rule);

// The run's units without the paragraph ends that a drop cap's paragraph leaves out.
template <typename Unit>
void joinDropCap(std::basic_string<Unit>& units, const XRule& rule) {
    if (joinsNextParagraph(rule)) std::erase(units, static_cast<Unit>(storycode::kParagraphEnd));
}
